#pragma once

#include "failure.h"
#include "sourcedocument.h"

#include <QByteArray>
#include <QString>

// The kinds of source file the import reads.
enum class SourceFormat { PlainText, Html, Epub };

// The largest source file read.
inline constexpr qint64 MaxSourceBytes = qint64(256) << 20;

namespace SourceReader {

// The format a file's name suggests: .htm, .html, .xhtml are HTML, .epub is
// EPUB, anything else is read as plain text.
SourceFormat formatOf(const QString &path);

// True for the names a walked folder's files must have to be imported
// (.txt, .text, .htm, .html, .xhtml, .epub); others there are passed over.
bool isImportableName(const QString &path);

// Reads a source's bytes into lines. encoding, when not empty, is used for
// plain text and HTML instead of what the file declares or detection finds.
// Failure (the reason in the description): the file is empty, binary, a
// damaged EPUB, or holds more than MaxUndecodableBytes bytes the encoding
// cannot read.
Result<SourceDocument> read(const QByteArray &bytes, SourceFormat format, const QString &encoding = {});

// The book's name: the EPUB's or HTML page's title, else the file name
// without its extension.
QString bookNameOf(const SourceDocument &document, const QString &path);

// Reads the file at path (a regular file of at most MaxSourceBytes; a link
// is followed) into bytes. Failure: missing, not a regular file, too large,
// unreadable.
Result<QByteArray> readFile(const QString &path);
}
