/*
 * Previews one file's import by running the import's own steps in order: read the bytes, decode
 * them into a SourceDocument, name the book and split it into sections. The first step that fails
 * leaves its Failure in the preview and the remaining fields empty.
 */
#include "importpreview.h"

#include "sourcereader.h"

namespace ImportPreviewing {

ImportPreview preview(const QString &path, const QString &encoding, const SplitRule &rule)
{
    ImportPreview out;
    Result<QByteArray> bytes = SourceReader::readFile(path);
    if (!bytes) {
        out.failure = bytes.failure();
        return out;
    }
    Result<SourceDocument> document = SourceReader::read(bytes.value(), SourceReader::formatOf(path), encoding);
    if (!document) {
        out.failure = document.failure();
        return out;
    }
    out.encoding = document->encoding;
    out.undecodable = document->undecodable;
    out.bookName = SourceReader::bookNameOf(document.value(), path);
    out.sections = SectionSplitter::split(document.value(), rule);
    return out;
}
}
