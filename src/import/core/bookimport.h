#pragma once

#include "importreport.h"
#include "sectionsplitter.h"

#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <functional>

// One source file to import, with the encoding the reader chose for it
// (empty: declared or detected).
struct ImportSource {
    QString path;
    QString encoding;
};

struct ImportRequest {
    QString collection; // the folder that is (or becomes) the collection
    QList<ImportSource> sources;
    SplitRule split;
    QString splitText; // the rule as given ("auto", "none" or the expression): part of each book's hash
    // The date of the newest record written; invalid: now.
    QDateTime now;
    // A help page (the program's own Help.htm) copied into the collection
    // when it has none, so that the main window has its first page there.
    QString helpPage;
};

// Where an import is: the files are read first (their bytes count), then
// the records are written, then the term index is refreshed.
enum class ImportStage { Reading, Writing, Indexing };

struct ImportProgress {
    ImportStage stage = ImportStage::Reading;
    int filesDone = 0;
    int filesTotal = 0;
    std::uint64_t bytesDone = 0;
    std::uint64_t bytesTotal = 0;
    int recordsDone = 0;
    int recordsTotal = 0;
};

namespace BookImport {

// The files SOURCE arguments stand for: a file as it is, a folder walked
// (links to folders not followed, hidden entries and files of other kinds
// passed over) in a natural order of their paths, nothing inside the
// collection folder itself. A missing source gives a Skipped entry in
// missing.
QList<ImportSource> collectSources(const QStringList &arguments, const QString &collection,
                                   QList<FileReport> &missing);

// The folder name a source file's book gets: its name without extension,
// with characters a page path cannot hold replaced.
QString folderNameFor(const QString &sourcePath);

// The content hash kept for a source: its bytes and the settings that shape
// its records (encoding, split rule).
QString contentHash(const QByteArray &bytes, const QString &encoding, const QString &splitText);

// Imports the sources into the collection: reads each file, cuts it into
// sections, writes one code page 950 page per section and its record, one
// transaction per book, then refreshes the collection's kept term index.
// A file whose content was imported before changes nothing; a changed file
// replaces its own records only; the sources are only read. progress is
// called on the calling thread; cancel (may be null) stops the import
// between books (the books written stay whole).
ImportReport run(const ImportRequest &request, const std::function<void(const ImportProgress &)> &progress = {},
                 const std::atomic<bool> *cancel = nullptr);
}

Q_DECLARE_METATYPE(ImportProgress)
