/*
 * Runs a whole import in two passes through one Importer object. run opens a CollectionWriter and
 * calls prepare for each source. prepare reads the file, hashes it, and drops content that is
 * already in this import or in the collection; otherwise it decodes and splits the file, picks a
 * folder, and keeps the result in m_books. Only after every source is prepared does run set the
 * dates and call write for each book. write puts the pages on disk through BookFolder, replaces
 * the book's records with one writer call, and removes old pages that are no longer used. m_hashes
 * and m_folders, filled by prepare, keep books in one import from sharing a hash or a folder. When
 * anything was written or removed, run places the help page and rebuilds the term index.
 */
#include "bookimport.h"

#include "bookfolder.h"
#include "bookpage.h"
#include "collectionwriter.h"
#include "contentdatabase.h"
#include "databaselocation.h"
#include "pagefile.h"
#include "sourcereader.h"
#include "termindexregistry.h"

#include <QCollator>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QSet>

namespace {


// Folder names the program itself uses in a collection folder.
bool isReservedFolder(const QString &name)
{
    // The comparison ignores case, so "TMP" and "Demo" are reserved too.
    const QString lower = name.toLower();
    return lower == QLatin1String("tmp") || lower == QLatin1String("demo") || lower == QLatin1String("jst.mdb");
}

// A book read and cut, waiting to be written.
struct PreparedBook {
    // The index of this book's FileReport in m_report.files, so that write can update the entry
    // prepare appended.
    qsizetype file = 0; // index in the report
    KeptBook kept;
    QString bookName;
    QList<Section> sections;
    // True when the book takes over the folder of an earlier import from the same source path.
    bool replacing = false;
};

// Pads to four digits: pageName(7) gives "0007.htm", and numbers above 9999 simply get more
// digits.
QString pageName(int number) { return QStringLiteral("%1.htm").arg(number, 4, 10, QLatin1Char('0')); }

// The page file name of a stored page path "<folder>\0001.htm".
QString fileNameOf(const QString &htm) { return htm.section(QLatin1Char('\\'), -1); }

QString subjectOf(const QString &bookName, const QString &heading)
{
    // An empty heading gives the bare book name; otherwise the subject is the book name, U+FF0E,
    // then the heading.
    return heading.isEmpty() ? bookName : bookName + QChar(0xFF0E) + heading;
}

class Importer {
public:
    Importer(const ImportRequest &request, const std::function<void(const ImportProgress &)> &progress,
             const std::atomic<bool> *cancel)
        : m_request(request), m_progressCallback(progress), m_cancel(cancel)
    {
    }

    ImportReport run();

private:
    // A null cancel pointer means the import is never cancelled.
    bool cancelled() const { return m_cancel && m_cancel->load(); }
    void report() const
    {
        if (m_progressCallback)
            m_progressCallback(m_progress);
    }
    void prepare(CollectionWriter &writer, const ImportSource &source);
    QString freeFolder(const CollectionWriter &writer, const QString &wanted) const;
    void write(CollectionWriter &writer, PreparedBook &book, QDateTime &date);
    void refreshIndex();
    void placeHelpPage();

    // These are references, so an Importer must not outlive the arguments it was built from;
    // BookImport::run keeps it only for one call.
    const ImportRequest &m_request;
    const std::function<void(const ImportProgress &)> &m_progressCallback;
    const std::atomic<bool> *m_cancel;
    ImportReport m_report;
    ImportProgress m_progress;
    QList<PreparedBook> m_books;
    QSet<QString> m_hashes;  // of the books prepared in this import
    QSet<QString> m_folders; // (lower case) taken in this import
};

QString Importer::freeFolder(const CollectionWriter &writer, const QString &wanted) const
{
    // Tries wanted, then "wanted-2", "wanted-3" and so on, with no upper bound. A name is passed
    // over when it is reserved, already taken in this import (ignoring case), used by a book in
    // the collection, or present on disk.
    for (int n = 1;; ++n) {
        const QString name = n == 1 ? wanted : QStringLiteral("%1-%2").arg(wanted).arg(n);
        if (isReservedFolder(name) || m_folders.contains(name.toLower()) || writer.folderInUse(name)
            || QFileInfo::exists(m_request.collection + QLatin1Char('/') + name))
            continue;
        return name;
    }
}

void Importer::prepare(CollectionWriter &writer, const ImportSource &source)
{
    FileReport file;
    file.path = source.path;
    // finish runs on every way out of prepare. It counts the file as done, adds the bytes that
    // were read (none when reading failed), appends the report and sends progress, so filesDone
    // reaches filesTotal even when files fail.
    const auto finish = [&](const QByteArray *bytes) {
        m_progress.filesDone += 1;
        m_progress.bytesDone += bytes ? std::uint64_t(bytes->size()) : 0;
        m_report.files.append(file);
        report();
    };
    Result<QByteArray> bytes = SourceReader::readFile(source.path);
    if (!bytes) {
        file.reason = bytes.failure().description;
        finish(nullptr);
        return;
    }
    // The encoding and split text are part of the hash, so the same bytes imported with another
    // split rule count as new content.
    const QString hash = BookImport::contentHash(bytes.value(), source.encoding, m_request.splitText);
    const QString absolute = QFileInfo(source.path).absoluteFilePath();
    // A second file with the same content as one prepared earlier in this import is reported
    // Unchanged, without a folder.
    if (m_hashes.contains(hash)) {
        file.outcome = FileOutcome::Unchanged;
        file.reason = QCoreApplication::translate("BookImport", "the same content is imported from another file in this import");
        finish(&bytes.value());
        return;
    }
    // Content already in the collection is reported Unchanged, with the folder and record count of
    // the book that is kept.
    if (const std::optional<KeptBook> kept = writer.bookWithHash(hash)) {
        file.outcome = FileOutcome::Unchanged;
        file.folder = kept->folder;
        file.records = kept->records;
        file.reason = QCoreApplication::translate("BookImport", "already in the collection as %1").arg(kept->folder);
        finish(&bytes.value());
        return;
    }
    Result<SourceDocument> document = SourceReader::read(bytes.value(), SourceReader::formatOf(source.path),
                                                         source.encoding);
    // The outcome stays at its default, and the reason carries the reader's description.
    if (!document) {
        file.reason = document.failure().description;
        finish(&bytes.value());
        return;
    }
    file.encoding = document->encoding;
    file.undecodable = document->undecodable;
    PreparedBook book;
    book.sections = SectionSplitter::split(document.value(), m_request.split);
    book.bookName = SourceReader::bookNameOf(document.value(), source.path);
    // Looked up by the absolute source path, so a changed file at the same path replaces its own
    // earlier book.
    const std::optional<KeptBook> earlier = writer.bookFromSource(absolute);
    // The earlier folder is reused only when this import has not claimed it yet; for example, if
    // the same path is listed twice, the second copy gets a fresh folder.
    book.replacing = earlier.has_value() && !m_folders.contains(earlier->folder.toLower());
    const QString folder = book.replacing ? earlier->folder
                                          : freeFolder(writer, BookImport::folderNameFor(source.path));
    book.kept = KeptBook{folder, absolute, hash, int(book.sections.size())};
    file.folder = folder;
    file.records = int(book.sections.size());
    // finish appends file just below, so its index is the current size.
    book.file = m_report.files.size();
    m_hashes.insert(hash);
    m_folders.insert(folder.toLower());
    // recordsTotal adds up the sections of every prepared book; run also uses it to set the range
    // of dates.
    m_progress.recordsTotal += int(book.sections.size());
    m_books.append(std::move(book));
    finish(&bytes.value());
}

void Importer::write(CollectionWriter &writer, PreparedBook &book, QDateTime &date)
{
    FileReport &file = m_report.files[book.file];
    // Marks the book Skipped with zero records and counts a write failure. Pages already renamed
    // into place stay in the folder, and the book's records are not changed.
    const auto fail = [&](const Failure &failure) {
        file.outcome = FileOutcome::Skipped;
        file.reason = failure.description;
        file.records = 0;
        ++m_report.writeFailures;
    };
    Result<BookFolder> folder = BookFolder::open(m_request.collection, book.kept.folder);
    if (!folder) {
        fail(folder.failure());
        return;
    }
    const QStringList oldPages = writer.pagesOf(book.kept.folder);
    QList<NewRecord> records;
    QSet<QString> written;
    for (qsizetype i = 0; i < book.sections.size(); ++i) {
        const Section &section = book.sections[i];
        // Pages are numbered from 1 in section order, so a new import of the same book writes over
        // the old page names.
        const QString name = pageName(int(i) + 1);
        const QString subject = subjectOf(book.bookName, section.heading);
        // The heading becomes the page's h2 only when the section's first line, trimmed, equals
        // it; otherwise the heading appears only in the title.
        const bool headingFirst = !section.heading.isEmpty()
            && section.text.section(QLatin1Char('\n'), 0, 0).trimmed() == section.heading;
        const BookPage::Rendered page = BookPage::render(subject, section.text, headingFirst);
        if (const Status status = folder->write(name, page.bytes); !status) {
            fail(status.failure());
            return;
        }
        file.references += page.references;
        written.insert(name);
        // The stored page path uses a backslash, for example "Book\0001.htm".
        records.append(NewRecord{subject, book.kept.folder + QLatin1Char('\\') + name, section.text,
                                 date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))});
        // Each record is one second older than the one before, and date carries on from one book
        // to the next, so the first section of the import is the newest.
        date = date.addSecs(-1);
        m_progress.recordsDone += 1;
        // Progress is sent once every 64 records, which keeps the number of callbacks down.
        if (m_progress.recordsDone % 64 == 0)
            report();
    }
    // Records are replaced only after every page is on disk; if this step fails, the new pages
    // stay while the old records remain.
    if (const Status status = writer.replaceBook(book.kept, records); !status) {
        fail(status.failure());
        return;
    }
    // Pages of the book's earlier records that the new ones do not reuse.
    for (const QString &old : oldPages) {
        const QString name = fileNameOf(old);
        // Only pages stored in exactly this book's folder, and not written again now, are removed.
        // For example, 12 old pages and 10 new ones remove 0011.htm and 0012.htm. A failed removal
        // is not reported.
        if (old == book.kept.folder + QLatin1Char('\\') + name && !written.contains(name))
            folder->remove(name);
    }
    folder->sync();
    file.outcome = book.replacing ? FileOutcome::Replaced : FileOutcome::Imported;
    m_report.recordsWritten += int(records.size());
    // Every earlier record of the book is counted as removed, including those whose page names
    // were reused.
    m_report.recordsRemoved += int(oldPages.size());
}

void Importer::placeHelpPage()
{
    // An empty helpPage means there is no help page to place, and an existing Help.htm is kept.
    if (m_request.helpPage.isEmpty() || QFileInfo::exists(m_request.collection + QStringLiteral("/Help.htm")))
        return;
    const PageFile help = readPageFile(m_request.helpPage);
    // "." opens the collection folder itself, so Help.htm goes through the same
    // temporary-and-rename write as a page.
    Result<BookFolder> folder = BookFolder::open(m_request.collection, QStringLiteral("."));
    // A collection without it still searches; the window then shows an empty first page.
    if (help.state == PageFileState::Read && folder)
        folder->write(QStringLiteral("Help.htm"), help.bytes);
}

void Importer::refreshIndex()
{
    m_progress.stage = ImportStage::Indexing;
    report();
    // The kept index is bound to the file as it was: it is made anew for the
    // file as it is now, so the next search uses it at once.
    const DatabaseLocation location = DatabaseLocation::inFolder(m_request.collection);
    // With no tmp folder there is no kept index to build.
    if (location.tmpFolder.isEmpty())
        return;
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    const auto built = ContentDatabase::buildIndex(location, registry);
    // An index failure is reported on its own; the records already written stay.
    if (!built.ok())
        m_report.indexFailure = built.failure();
}

ImportReport Importer::run()
{
    m_report.collection = m_request.collection;
    // When the writer cannot be opened, no source is read.
    Result<CollectionWriter> writer = CollectionWriter::open(m_request.collection);
    if (!writer) {
        m_report.failure = writer.failure();
        return m_report;
    }
    m_progress.filesTotal = int(m_request.sources.size());
    for (const ImportSource &source : m_request.sources)
        m_progress.bytesTotal += std::uint64_t(std::max<qint64>(0, QFileInfo(source.path).size()));
    report();
    for (const ImportSource &source : m_request.sources) {
        // A cancel while reading returns before anything has been written.
        if (cancelled()) {
            m_report.cancelled = true;
            return m_report;
        }
        prepare(writer.value(), source);
    }
    // Newest first is the list's order: the first record of the import gets
    // the latest date, one second apart from there on, and all of them are
    // later than every record already in the collection.
    QDateTime date = m_request.now.isValid() ? m_request.now : QDateTime::currentDateTime();
    // Drops the milliseconds, so the stored dates and the one-second steps line up.
    date.setTime(QTime(date.time().hour(), date.time().minute(), date.time().second()));
    const QDateTime latest = writer->latestDate();
    // Example: with 100 records, now at 12:00:00 and latest at 11:59:30, 11:58:20 is not after
    // latest, so date becomes 12:01:11 and the last record gets 11:59:32.
    if (latest.isValid() && date.addSecs(-m_progress.recordsTotal) <= latest)
        date = latest.addSecs(m_progress.recordsTotal + 1);
    m_progress.stage = ImportStage::Writing;
    report();
    for (PreparedBook &book : m_books) {
        // A cancel between books still lets the help page and the index be handled for what was
        // written.
        if (cancelled()) {
            m_report.cancelled = true;
            break;
        }
        write(writer.value(), book, date);
    }
    // When nothing changed, the help page and the index are left alone.
    if (m_report.recordsWritten > 0 || m_report.recordsRemoved > 0) {
        placeHelpPage();
        refreshIndex();
    }
    return m_report;
}
}

namespace BookImport {

QString folderNameFor(const QString &sourcePath)
{
    // completeBaseName drops only the last extension: "a.b.txt" gives "a.b".
    QString name = QFileInfo(sourcePath).completeBaseName();
    for (QChar &c : name) {
        if (c.unicode() < 0x20 || QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('-');
    }
    // Leading and trailing dots and spaces are removed; a name made only of these becomes "book".
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    if (name.isEmpty())
        name = QStringLiteral("book");
    return name;
}

QString contentHash(const QByteArray &bytes, const QString &encoding, const QString &splitText)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(bytes);
    // Zero-byte separators keep the boundaries between the bytes, the encoding and the split text.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(encoding.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(splitText.toUtf8());
    // Gives 64 lower-case hex digits.
    return QString::fromLatin1(hash.result().toHex());
}

QList<ImportSource> collectSources(const QStringList &arguments, const QString &collection, QList<FileReport> &missing)
{
    // Adding "/" to both sides keeps "/books2" from counting as inside "/books"; the collection
    // folder itself counts as inside.
    const QString inside = QFileInfo(collection).absoluteFilePath() + QLatin1Char('/');
    const auto outsideCollection = [&](const QString &path) {
        return !(QFileInfo(path).absoluteFilePath() + QLatin1Char('/')).startsWith(inside);
    };
    // The same order whatever the reader's locale: "2" before "10".
    QCollator natural{QLocale(QLocale::English)};
    natural.setNumericMode(true);
    QList<ImportSource> sources;
    for (const QString &argument : arguments) {
        const QFileInfo info(argument);
        if (!info.exists()) {
            FileReport report;
            report.path = argument;
            report.reason = QCoreApplication::translate("BookImport", "there is no such file or folder");
            missing.append(report);
            continue;
        }
        // A non-folder argument is taken as it is, whatever its name and wherever it lies.
        if (!info.isDir()) {
            sources.append(ImportSource{argument, {}});
            continue;
        }
        QStringList files;
        QDirIterator walk(argument, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            if (SourceReader::isImportableName(path) && outsideCollection(path))
                files.append(path);
        }
        // Only the files of each folder argument are sorted; the arguments keep the order they
        // were given in.
        std::sort(files.begin(), files.end(), [&](const QString &a, const QString &b) { return natural.compare(a, b) < 0; });
        for (const QString &path : std::as_const(files))
            sources.append(ImportSource{path, {}});
    }
    return sources;
}

ImportReport run(const ImportRequest &request, const std::function<void(const ImportProgress &)> &progress,
                 const std::atomic<bool> *cancel)
{
    return Importer(request, progress, cancel).run();
}
}
