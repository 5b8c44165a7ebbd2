/*
 * Drives the import library directly on a temporary folder of mixed sources and checks the
 * collection it writes. The sources are a Big5 text, the sample EPUB, an HTML page in a subfolder
 * and a JPEG header. The checks cover the maindata rows, read straight with SQLite, the Big5
 * pages, the term index and the report's outcomes and exit codes. init runs before every case and
 * makes a fresh folder, so no case starts with a collection. snapshot compares file hashes and
 * modification times to show that an import wrote nothing. importInto puts the reports for missing
 * sources ahead of the importer's own.
 */
#include "bookimport.h"
#include "contentdatabase.h"
#include "databaselocation.h"
#include "importfixtures.h"
#include "pagemarker.h"
#include "queryplan.h"
#include "termindexregistry.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace ImportFixtures;

namespace {

// One maindata row in the query's column order; rowid tells whether a row survived a later import
// untouched.
struct Row {
    QString subject, htm, content, date;
    qint64 rowid = 0;
};

// maindata in list order (date descending), as the list-all search lists it.
QList<Row> rowsOf(const QString &folder)
{
    QList<Row> rows;
    sqlite3 *db = nullptr;
    // Opened read-only; if opening fails the list is empty. sqlite3_close accepts the null handle
    // left by a failed open.
    if (sqlite3_open_v2(QFile::encodeName(folder + u"/jst.mdb"_qs).constData(), &db, SQLITE_OPEN_READONLY, nullptr)
        == SQLITE_OK) {
        sqlite3_stmt *s = nullptr;
        sqlite3_prepare_v2(db, "SELECT subject, htm, content, date, rowid FROM maindata ORDER BY date DESC", -1, &s, nullptr);
        // A NULL column gives a null pointer, which fromUtf8 turns into an empty QString.
        const auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, c))); };
        while (s && sqlite3_step(s) == SQLITE_ROW)
            rows.append(Row{text(0), text(1), text(2), text(3), sqlite3_column_int64(s, 4)});
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return rows;
}

// Picks one field from every row through a pointer to member, for example &Row::htm.
QStringList column(const QList<Row> &rows, QString Row::*field)
{
    QStringList out;
    for (const Row &r : rows)
        out << r.*field;
    return out;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file of the collection (index files aside) with its bytes' hash and
// its modification time: what "nothing changed" compares.
QMap<QString, QString> snapshot(const QString &folder)
{
    QMap<QString, QString> files;
    // Hidden files count too; paths under tmp/ are skipped because the term index there may be
    // rewritten even when nothing else changes.
    QDirIterator walk(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (path.contains(u"/tmp/"_qs))
            continue;
        // SHA-1 hex followed by the modification time in milliseconds, so rewriting the same bytes
        // still changes the entry.
        files.insert(path, QString::fromLatin1(QCryptographicHash::hash(fileBytes(path), QCryptographicHash::Sha1).toHex())
                               + QString::number(QFileInfo(path).lastModified().toMSecsSinceEpoch()));
    }
    return files;
}

// The preface has no volume heading; init joins it to VolumeOne with a blank line, giving three
// records with VolumeTwo.
const QString Preface = u"傷寒論序\n余每覽越人入虢之診，望齊侯之色，未嘗不慨然歎其才秀也。"_qs;
const QString VolumeOne = u"卷一\n太陽之為病，脈浮，頭項強痛而惡寒。\n太陽病，發熱，汗出，惡風，脈緩者，名為中風。"_qs;
const QString VolumeTwo = u"卷二\n陽明之為病，胃家實是也。\n問曰：何緣得陽明病？"_qs;

// The same request the command line makes. The split text must parse, because fromText's result is
// dereferenced unchecked; the cases pass "auto" or "none".
ImportReport importInto(const QString &collection, const QStringList &sources, const QString &split = u"auto"_qs)
{
    ImportRequest request;
    request.collection = collection;
    QList<FileReport> missing;
    request.sources = BookImport::collectSources(sources, collection, missing);
    request.split = *SplitRule::fromText(split);
    request.splitText = split;
    ImportReport report = BookImport::run(request);
    report.files = missing + report.files;
    return report;
}

// Keyed by bare file name; if two reports shared a name, the later would replace the earlier.
QHash<QString, FileReport> byName(const ImportReport &report)
{
    QHash<QString, FileReport> files;
    for (const FileReport &f : report.files)
        files.insert(QFileInfo(f.path).fileName(), f);
    return files;
}

// Searches without the term index; a failed statement gives an empty list.
ResultRows search(const QString &collection, const QString &query)
{
    Result<ResultRows> rows = ContentDatabase::runStatement(DatabaseLocation::inFolder(collection), buildQuery(query).SqlText);
    return rows ? rows.value() : ResultRows{};
}
}

class TestImportCollection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void mixedFolderBecomesACollection();
    void importingAgainChangesNothing();
    void changedFileReplacesOnlyItsOwnRecords();
    void charactersOutsideCodePage950BecomeReferences();
    void collectionThatCannotBeWrittenFails_data();
    void collectionThatCannotBeWrittenFails();
    void linkAtABooksFolderIsNeverWrittenThrough();

private:
    // Replaced in init, which deletes the previous case's folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_sources;
    QString m_collection;
};

void TestImportCollection::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_sources = m_dir->filePath(u"我的書"_qs);
    m_collection = m_dir->filePath(u"collection"_qs);
    // The HTML book sits in a subfolder, so collecting sources has to descend into folders.
    QDir().mkpath(m_sources + u"/金匱"_qs);
    QVERIFY(writeFile(m_sources + u"/傷寒論.txt"_qs,
                      encoded(Preface + u"\r\n\r\n"_qs + VolumeOne + u"\r\n"_qs + VolumeTwo, "windows-950")));
    QVERIFY(writeFile(m_sources + u"/素問.epub"_qs, sampleEpub()));
    QVERIFY(writeFile(m_sources + u"/金匱/要略.html"_qs,
                      u"<html><head><meta charset=\"utf-8\"><title>金匱要略</title></head><body>"
                      "<h2>臟腑經絡先後病脈證第一</h2><p>問曰：上工治未病，何也？師曰：夫治未病者，見肝之病，知肝傳脾。</p>"
                      "</body></html>"_qs.toUtf8()));
    QVERIFY(writeFile(m_sources + u"/notes.jpg"_qs, QByteArray("\xFF\xD8\xFF\xE0", 4))); // passed over: no text name
}

void TestImportCollection::mixedFolderBecomesACollection()
{
    // An empty text and an EPUB cut to 300 bytes both become Skipped; notes.jpg gets no report at
    // all, hence five entries.
    QVERIFY(writeFile(m_sources + u"/空白.txt"_qs, QByteArray()));
    QVERIFY(writeFile(m_sources + u"/壞.epub"_qs, sampleEpub().first(300)));
    const ImportReport report = importInto(m_collection, {m_sources});
    QVERIFY(!report.failure);
    QVERIFY(!report.indexFailure);
    const QHash<QString, FileReport> files = byName(report);
    QCOMPARE(files.size(), 5);
    QCOMPARE(files[u"傷寒論.txt"_qs].outcome, FileOutcome::Imported);
    QCOMPARE(files[u"傷寒論.txt"_qs].encoding, u"windows-950"_qs);
    QCOMPARE(files[u"素問.epub"_qs].outcome, FileOutcome::Imported);
    QCOMPARE(files[u"要略.html"_qs].outcome, FileOutcome::Imported);
    QCOMPARE(files[u"空白.txt"_qs].outcome, FileOutcome::Skipped);
    QVERIFY(files[u"空白.txt"_qs].reason.contains(u"empty"_qs));
    QCOMPARE(files[u"壞.epub"_qs].outcome, FileOutcome::Skipped);
    // Exit code 1: some files went in and others were skipped.
    QCOMPARE(report.exitCode(), 1);

    // Books in the natural order of their paths, each from its beginning:
    // the list's newest-first order is reading order.
    const QList<Row> rows = rowsOf(m_collection);
    // Three records from the text, three from the EPUB (the nav document in the spine makes none)
    // and one from the HTML, books in path order.
    QCOMPARE(column(rows, &Row::htm),
             (QStringList{u"傷寒論\\0001.htm"_qs, u"傷寒論\\0002.htm"_qs, u"傷寒論\\0003.htm"_qs, u"素問\\0001.htm"_qs,
                          u"素問\\0002.htm"_qs, u"素問\\0003.htm"_qs, u"要略\\0001.htm"_qs}));
    // The EPUB's subject uses its dc:title 素問選, not the file name, and the HTML's uses its
    // <title>. The page path still uses the file name 要略.
    QCOMPARE(column(rows, &Row::subject).mid(0, 4),
             (QStringList{u"傷寒論．傷寒論序"_qs, u"傷寒論．卷一"_qs, u"傷寒論．卷二"_qs, u"素問選．上古天真論篇第一"_qs}));
    QCOMPARE(rows.last().subject, u"金匱要略．臟腑經絡先後病脈證第一"_qs);
    // The content is each record's text exactly, with the source's CRLF line ends and the blank
    // line gone.
    QCOMPARE(column(rows, &Row::content).mid(0, 3), (QStringList{Preface, VolumeOne, VolumeTwo}));
    // Each row's date is exactly one second before the previous row's, so newest-first order
    // reproduces reading order.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const QDateTime earlier = QDateTime::fromString(rows[i - 1].date, u"yyyy-MM-dd HH:mm:ss"_qs);
        QCOMPARE(QDateTime::fromString(rows[i].date, u"yyyy-MM-dd HH:mm:ss"_qs).secsTo(earlier), 1);
    }
    QVERIFY(qAbs(QDateTime::fromString(rows.first().date, u"yyyy-MM-dd HH:mm:ss"_qs).secsTo(QDateTime::currentDateTime())) < 60);

    // The page is Big5 and shows the content's lines.
    const QByteArray page = fileBytes(m_collection + u"/傷寒論/0002.htm"_qs);
    // The page declares Big5 and decodes as code page 950; the volume heading becomes h2 and each
    // line becomes a paragraph.
    QVERIFY(page.contains("<meta charset=big5>"));
    const QString shown = QStringDecoder("windows-950").decode(page);
    QVERIFY(shown.contains(u"<h2>卷一</h2>"_qs));
    QVERIFY(shown.contains(u"<p>太陽之為病，脈浮，頭項強痛而惡寒。</p>"_qs));

    // Searched, and through the term index the import refreshed.
    const DatabaseLocation location = DatabaseLocation::inFolder(m_collection);
    // Non-null only if the index the import wrote is found for the current database.
    TermIndexRegistry index(location.tmpFolder, IndexBuilding::OnRequest);
    QVERIFY(index.indexFor(location.database) != nullptr);
    // The same query through the index finds only volume one's page.
    const Result<ResultRows> found = ContentDatabase::runStatement(location, buildQuery(u"-脈浮 惡寒"_qs).SqlText, &index);
    QVERIFY(found.ok());
    QCOMPARE(found->size(), 1);
    QCOMPARE(found->front().htm, u"傷寒論\\0002.htm"_qs);
    QCOMPARE(search(m_collection, u"治未病"_qs).size(), 1);
}

void TestImportCollection::importingAgainChangesNothing()
{
    ImportReport first = importInto(m_collection, {m_sources});
    QCOMPARE(first.exitCode(), 0);
    const QMap<QString, QString> before = snapshot(m_collection);
    const ImportReport again = importInto(m_collection, {m_sources});
    QCOMPARE(again.exitCode(), 0);
    // Three unchanged books: the text, the EPUB and the HTML. No record is written and the
    // snapshot matches, modification times included.
    QCOMPARE(again.count(FileOutcome::Unchanged), 3);
    QCOMPARE(again.recordsWritten, 0);
    QCOMPARE(snapshot(m_collection), before);
    // A copy of a book under another name is the same content.
    QFile::copy(m_sources + u"/傷寒論.txt"_qs, m_dir->filePath(u"copy.txt"_qs));
    // A copy under another name is recognised by its content and also reported Unchanged, still
    // writing nothing.
    QCOMPARE(importInto(m_collection, {m_dir->filePath(u"copy.txt"_qs)}).count(FileOutcome::Unchanged), 1);
    QCOMPARE(snapshot(m_collection), before);
}

void TestImportCollection::changedFileReplacesOnlyItsOwnRecords()
{
    QCOMPARE(importInto(m_collection, {m_sources}).exitCode(), 0);
    const QList<Row> before = rowsOf(m_collection);
    // The book loses its preface and volume two changes.
    const QString changed = VolumeOne + u"\n卷二\n陽明病，脈遲，食難用飽。"_qs;
    // Now UTF-8 instead of Big5: two records, volume one unchanged and volume two new.
    QVERIFY(writeFile(m_sources + u"/傷寒論.txt"_qs, changed.toUtf8()));
    const ImportReport report = importInto(m_collection, {m_sources});
    QCOMPARE(report.exitCode(), 0);
    QCOMPARE(byName(report)[u"傷寒論.txt"_qs].outcome, FileOutcome::Replaced);
    // All three old records go and two new ones come, so the list shrinks by one.
    QCOMPARE(report.recordsWritten, 2);
    QCOMPARE(report.recordsRemoved, 3);
    const QList<Row> after = rowsOf(m_collection);
    // The changed book is listed first, from its beginning; the others keep their rows.
    QCOMPARE(column(after, &Row::htm).mid(0, 2), (QStringList{u"傷寒論\\0001.htm"_qs, u"傷寒論\\0002.htm"_qs}));
    QCOMPARE(column(after, &Row::content).mid(0, 2), (QStringList{VolumeOne, u"卷二\n陽明病，脈遲，食難用飽。"_qs}));
    QCOMPARE(after.size(), before.size() - 1);
    // Every other book's row keeps its rowid, page path and date: it was never rewritten.
    for (const Row &row : before) {
        if (row.htm.startsWith(u"傷寒論"_qs))
            continue;
        const auto kept = std::find_if(after.begin(), after.end(), [&](const Row &r) { return r.rowid == row.rowid; });
        QVERIFY(kept != after.end());
        QCOMPARE(kept->htm, row.htm);
        QCOMPARE(kept->date, row.date);
    }
    // The page of the dropped third record is deleted, and page 0002 is rewritten, still in code
    // page 950.
    QVERIFY(!QFile::exists(m_collection + u"/傷寒論/0003.htm"_qs));
    QVERIFY(QStringDecoder("windows-950").decode(fileBytes(m_collection + u"/傷寒論/0002.htm"_qs)).operator QString().contains(u"食難用飽"_qs));
    // The source was only read.
    QCOMPARE(fileBytes(m_sources + u"/傷寒論.txt"_qs), changed.toUtf8());
}

void TestImportCollection::charactersOutsideCodePage950BecomeReferences()
{
    // 黄 (U+9EC4) and 𠀋 (U+2000B) are not in code page 950.
    const QString text = u"卷一\n黄耆三兩，𠀋草二兩，右二味，以水五升。"_qs;
    QVERIFY(writeFile(m_dir->filePath(u"藥.txt"_qs), text.toUtf8()));
    const ImportReport report = importInto(m_collection, {m_dir->filePath(u"藥.txt"_qs)}, u"none"_qs);
    QCOMPARE(report.exitCode(), 0);
    // The two characters without a code page 950 code are counted, and on the page they appear as
    // hexadecimal character references.
    QCOMPARE(report.files.first().references, 2);
    const QByteArray page = fileBytes(m_collection + u"/藥/0001.htm"_qs);
    QVERIFY(page.contains("&#x9EC4;") && page.contains("&#x2000B;"));
    // The database keeps the real characters, which is why a search for 黄耆 matches.
    QCOMPARE(rowsOf(m_collection).first().content, text); // content keeps the characters themselves
    QCOMPARE(search(m_collection, u"黄耆"_qs).size(), 1);
    // The page writer marks the text around a reference and leaves the reference whole.
    QList<PageMark> marks;
    // Each term starts right after a reference, so the opening tag must go after the reference's
    // semicolon.
    const QByteArray marked = markPage(page, {u"耆三兩"_qs, u"草二兩"_qs}, &marks);
    QCOMPARE(marks.size(), 2);
    QVERIFY(marked.contains("&#x9EC4;<font color=red>"));
    QVERIFY(marked.contains("&#x2000B;<font color=red>"));
    // Stripping the tags gives back the page byte for byte.
    QByteArray unmarked = marked;
    unmarked.replace("<font color=red>", "").replace("</font>", "");
    QCOMPARE(unmarked, page);
}

void TestImportCollection::collectionThatCannotBeWrittenFails_data()
{
    // setup chooses what blocks the collection; reason is a substring the failure description must
    // contain.
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("reason");
    QTest::newRow("jst.mdb a link") << u"link"_qs << u"link"_qs;
    QTest::newRow("jst.mdb a Jet file") << u"jet"_qs << u"Jet"_qs;
    QTest::newRow("jst.mdb text") << u"text"_qs << u"own format"_qs;
    QTest::newRow("folder under a file") << u"file"_qs << u"Cannot make the folder"_qs;
}

void TestImportCollection::collectionThatCannotBeWrittenFails()
{
    QFETCH(QString, setup);
    QFETCH(QString, reason);
    QString collection = m_collection;
    QDir().mkpath(m_collection);
    // Target of the link case; it must still not exist after the import.
    const QString target = m_dir->filePath(u"elsewhere.mdb"_qs);
    if (setup == u"link"_qs)
        QVERIFY(QFile::link(target, m_collection + u"/jst.mdb"_qs));
    else if (setup == u"jet"_qs)
        QVERIFY(QFile::copy(QStringLiteral(TAMVEX_FIXTURES_DIR "/jet/jst_small.mdb"), m_collection + u"/jst.mdb"_qs));
    else if (setup == u"text"_qs)
        QVERIFY(writeFile(m_collection + u"/jst.mdb"_qs, "not a database at all"));
    else
        collection = m_sources + u"/傷寒論.txt/sub"_qs;
    // Taken before the import; in the folder case neither read finds a file, so both are empty.
    const QByteArray jst = fileBytes(m_collection + u"/jst.mdb"_qs);
    const ImportReport report = importInto(collection, {m_sources});
    QVERIFY(report.failure);
    QVERIFY2(report.failure->description.contains(reason), qPrintable(report.failure->description));
    // Exit code 2: nothing was imported at all.
    QCOMPARE(report.exitCode(), 2);
    QVERIFY(!QFile::exists(target));
    QCOMPARE(fileBytes(m_collection + u"/jst.mdb"_qs), jst);
}

void TestImportCollection::linkAtABooksFolderIsNeverWrittenThrough()
{
    const QString victim = m_dir->filePath(u"victim"_qs);
    QDir().mkpath(victim);
    QDir().mkpath(m_collection);
    // A first import keeps the book's folder; someone then swaps it for a link.
    QCOMPARE(importInto(m_collection, {m_sources + u"/傷寒論.txt"_qs}).exitCode(), 0);
    // The book's page folder is replaced by a link to an empty folder elsewhere; a changed source
    // then forces that book to be rewritten.
    QVERIFY(QDir(m_collection + u"/傷寒論"_qs).removeRecursively());
    QVERIFY(QFile::link(victim, m_collection + u"/傷寒論"_qs));
    QVERIFY(writeFile(m_sources + u"/傷寒論.txt"_qs, VolumeOne.toUtf8()));
    const ImportReport report = importInto(m_collection, {m_sources});
    const FileReport book = byName(report)[u"傷寒論.txt"_qs];
    // The book is skipped, with a reason naming the link, while the others still go in, giving
    // exit code 1.
    QCOMPARE(book.outcome, FileOutcome::Skipped);
    QVERIFY2(book.reason.contains(u"link"_qs), qPrintable(book.reason));
    QCOMPARE(byName(report)[u"素問.epub"_qs].outcome, FileOutcome::Imported);
    QCOMPARE(report.exitCode(), 1);
    // Nothing was written through the link.
    QVERIFY(QDir(victim).isEmpty());
    // The book's records are the first import's, whole.
    QCOMPARE(rowsOf(m_collection).size(), 3 + 3 + 1);
}

QTEST_GUILESS_MAIN(TestImportCollection)
#include "test_import_collection.moc"
