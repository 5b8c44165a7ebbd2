#pragma once

#include "sourcedocument.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// An HTML or XHTML page as the lines a reader sees: block elements (p, div,
// br, li, table rows, headings...) end lines, h1-h3 become heading lines,
// script, style and head content are left out, character references are
// decoded, and runs of white space become one blank (none for a line break
// between two Chinese characters, which means nothing inside a paragraph).
struct HtmlText {
    QString title;           // the title element's text, trimmed
    QList<SourceLine> lines; // non-empty lines in order
};

namespace HtmlReading {

// Reads the page text (already decoded).
HtmlText readHtml(QStringView html);

// The charset the page declares in its first bytes: a meta charset, a meta
// http-equiv content type, or an XML declaration's encoding. Empty when none.
QString declaredCharset(QByteArrayView bytes);

// Decodes a whole character reference body ("amp", "#x4E2D", "#20013"),
// or returns an empty string when it is none.
QString decodeReference(QStringView body);
}
