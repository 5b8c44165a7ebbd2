#pragma once

#include "failure.h"
#include "sourcedocument.h"

#include <QByteArray>

// The largest document inside an EPUB that is read, and the most all of
// them may hold together: a zip that unpacks beyond these is refused.
inline constexpr qint64 MaxEpubEntryBytes = qint64(64) << 20;
inline constexpr qint64 MaxEpubTotalBytes = qint64(512) << 20;

namespace EpubReader {

// Reads an EPUB held in memory: META-INF/container.xml names the package
// (OPF), whose metadata gives the book's title and whose spine the
// documents in reading order; the navigation document (EPUB 3) or the NCX
// (EPUB 2) gives each document's title, which heads it when the document
// has no heading of its own. Each spine document begins a new document in
// the lines. Failure (with the reason in the description): not a zip, no
// container or package, an empty spine, a member too large or damaged.
Result<SourceDocument> read(const QByteArray &bytes);
}
