// The index build against a naive reference on real SQLite files: record
// order and texts of the catalogue, the postings of every key, whatever the
// threads, the memory budget (spilling to scratch files) and the source;
// refusals, cancelling and failures that must not end the program.

#include "indexbuild.h"
#include "indexcorpus.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <map>
#include <new>
#include <set>

using RowIds = std::vector<qint64>;
// Registers the row-id vector with Qt's meta-type system so that addColumn and QFETCH can carry it
// as a column of test data.
Q_DECLARE_METATYPE(RowIds)

namespace {

using Postings = std::map<TextKeys::Key, std::vector<std::uint32_t>>;
// For every placed key, the places in each of its records, in ordinal order.
using Places = std::map<TextKeys::Key, std::vector<std::vector<std::uint32_t>>>;

// Keeps what the build hands over and checks the sink's contract.
class CollectingSink : public PostingSink {
public:
    // Flags any break of the sink contract instead of failing at once, so difference() can report
    // it first. Keys must arrive strictly ascending across calls: a key equal to or below the
    // largest one kept so far breaks it, and that check also catches a repeated key. Each list
    // must be non-empty with strictly ascending ordinals. Returning accept lets a test make the
    // sink refuse.
    bool add(TextKeys::Key key, const std::uint32_t *ordinals, std::size_t count, const PlacesView &view) override
    {
        // The last test breaks the contract when a placed key comes with no places, or a key that
        // is not placed comes with some.
        if (count == 0 || (!postings.empty() && key <= postings.rbegin()->first) || view.empty() == TextKeys::placed(key))
            contractBroken = true;
        for (std::size_t i = 1; i < count; ++i)
            if (ordinals[i] <= ordinals[i - 1])
                contractBroken = true;
        postings[key].assign(ordinals, ordinals + count);
        // The view holds one flat array of places. Record i's places run from ends[i - 1], or from
        // first for i = 0, up to ends[i]. Example: first = 0 and ends = {2, 5} give values[0..2)
        // to the first record and values[2..5) to the second.
        for (std::size_t i = 0; i < count && !view.empty(); ++i) {
            const std::uint32_t from = i ? view.ends[i - 1] : view.first;
            places[key].emplace_back(view.values + from, view.values + view.ends[i]);
        }
        // A false return asks the build to stop; failuresAreValues relies on this to see exactly
        // one key delivered.
        return accept;
    }
    Postings postings;
    Places places;
    // Set but never cleared, so one violation anywhere in a build is enough to fail the
    // comparison.
    bool contractBroken = false;
    bool accept = true;
};

// Only SQLITE_OK counts as success; the error text is left on the connection for the caller to
// read with sqlite3_errmsg.
bool exec(sqlite3 *db, const QString &sql)
{
    return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Removes any earlier file first: the temporary folder lives as long as the test object, so a file
// from an earlier data row would otherwise keep its tables and the CREATE TABLE would fail.
bool writeDatabase(const QString &path, const QString &sql)
{
    QFile::remove(path);
    sqlite3 *db = nullptr;
    // If the open fails, the SQL is not run; sqlite3_errmsg still reports why, because SQLite
    // usually hands back a handle even when the open fails.
    const bool ok = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK && exec(db, sql);
    if (!ok)
        qWarning("%s", sqlite3_errmsg(db));
    sqlite3_close(db);
    return ok;
}

// Every key of every record, one record after the other in the order of
// the list statement, and the places of the pairs of counted characters
// and of the counted characters that stand alone (counted characters
// before them), the slow and obvious way.
Postings naivePostings(sqlite3 *db, Places &places)
{
    Postings out;
    sqlite3_stmt *stmt = nullptr;
    // Uses the same order as referenceOf, so the ordinals here are the catalogue positions of the
    // same rows.
    sqlite3_prepare_v2(db, "SELECT content FROM maindata ORDER BY date DESC, _rowid_", -1, &stmt, nullptr);
    // The ordinal advances for every row, including those skipped below, so it stays aligned with
    // rowids, subjects and htms.
    for (std::uint32_t ordinal = 0; sqlite3_step(stmt) == SQLITE_ROW; ++ordinal) {
        // A NULL content gets no key at all, not even kContentKey. An empty string or a
        // zero-length blob is not NULL and still gets kContentKey.
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            continue;
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        // For a zero-length value the text pointer can be null, so an empty literal stands in; the
        // length always comes from sqlite3_column_bytes.
        const std::string_view value(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, 0)));
        std::set<TextKeys::Key> keys{TextKeys::kContentKey};
        std::map<TextKeys::Key, std::vector<std::uint32_t>> placed;
        std::u32string folded;
        // Folds the whole text first so that each character can be looked at together with both of
        // its neighbours.
        TextKeys::forEachFolded(value, [&](char32_t c) { folded.push_back(c); });
        // The number of counted characters before position i; places are numbered among counted
        // characters only. Example: in a, b, c where only b and c count, b is counted character 0
        // and c is 1, so the pair b c gets place 0 and a is skipped.
        std::uint32_t counted = 0;
        // Returns false past the end, so the last character has no right neighbour.
        const auto countedAt = [&](std::size_t i) { return i < folded.size() && countsBetween(folded[i]); };
        for (std::size_t i = 0; i < folded.size(); ++i) {
            keys.insert(TextKeys::unigram(folded[i]));
            // A counted character without a counted neighbour keeps its place alone.
            if (countedAt(i) && !(i > 0 && countedAt(i - 1)) && !countedAt(i + 1)) {
                keys.insert(TextKeys::alone(folded[i]));
                // counted has not yet been increased for i, so it is this character's own number
                // among counted characters.
                placed[TextKeys::alone(folded[i])].push_back(counted);
            }
            if (i > 0) {
                keys.insert(TextKeys::bigram(folded[i - 1], folded[i]));
                if (countsBetween(folded[i - 1]) && countsBetween(folded[i]))
                    placed[TextKeys::bigram(folded[i - 1], folded[i])].push_back(counted - 1);
            }
            counted += countsBetween(folded[i]) ? 1 : 0;
        }
        // The std::set keeps a key that repeats within a record from posting the same ordinal
        // twice, and it yields the keys in ascending order.
        for (const TextKeys::Key key : keys)
            out[key].push_back(ordinal);
        // Only keys with at least one place in this record get an entry, one vector per record in
        // ordinal order, the same shape the sink builds from the view.
        for (auto &[key, at] : placed)
            places[key].push_back(std::move(at));
    }
    sqlite3_finalize(stmt);
    return out;
}

// What a correct build must produce for one database, indexed by ordinal.
struct Reference {
    RowIds rowids;
    QStringList subjects;
    QStringList htms;
    Postings postings;
    Places places;
};

Reference referenceOf(sqlite3 *db)
{
    Reference ref;
    sqlite3_stmt *stmt = nullptr;
    // Dates sort descending under SQLite's type order, and equal dates fall back to ascending row
    // id, so ties have one fixed order.
    sqlite3_prepare_v2(db, "SELECT _rowid_, subject, htm FROM maindata ORDER BY date DESC, _rowid_", -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ref.rowids.push_back(sqlite3_column_int64(stmt, 0));
        // A NULL subject or htm gives a null pointer and 0 bytes, which makes an empty QString;
        // that compares equal to the catalogue's empty text.
        for (int column : {1, 2}) {
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
            (column == 1 ? ref.subjects : ref.htms) << QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
        }
    }
    sqlite3_finalize(stmt);
    // The postings come from a second pass over the same connection, so both passes see the same
    // rows.
    ref.postings = naivePostings(db, ref.places);
    return ref;
}

Reference referenceOf(const QString &path)
{
    sqlite3 *db = nullptr;
    // Opened read-only, since the build reads the same file afterwards.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    Reference ref = referenceOf(db);
    sqlite3_close(db);
    return ref;
}

// offsets holds 2n + 1 boundaries into one UTF-16 buffer: part 2i is the subject of ordinal i and
// part 2i + 1 is its htm. Example: subject "ab" and htm "c" give offsets {0, 2, 3}.
QString textAt(const CatalogueData &data, std::size_t part)
{
    return QString(reinterpret_cast<const QChar *>(data.text.data() + data.offsets[part]),
                   qsizetype(data.offsets[part + 1] - data.offsets[part]));
}

// Compares a build with the reference; the first difference as a message.
QString difference(const CatalogueData &data, const CollectingSink &sink, const Reference &ref)
{
    // Checked first, since postings delivered out of order make every later comparison
    // meaningless.
    if (sink.contractBroken)
        return u"keys out of order, an empty list or ordinals not ascending"_qs;
    if (RowIds(data.rowids.begin(), data.rowids.end()) != ref.rowids)
        return u"record order differs"_qs;
    // Must hold before textAt reads offsets[part + 1] for every part.
    if (data.offsets.size() != 2 * data.size() + 1)
        return u"offsets of the wrong size"_qs;
    for (std::size_t i = 0; i < data.size(); ++i)
        if (textAt(data, 2 * i) != ref.subjects.at(qsizetype(i)) || textAt(data, 2 * i + 1) != ref.htms.at(qsizetype(i)))
            return u"texts of ordinal %1 differ"_qs.arg(i);
    // Every expected key must be present with exactly the expected ordinals. The size check below
    // then catches extra keys the build made up.
    for (const auto &[key, ordinals] : ref.postings) {
        const auto at = sink.postings.find(key);
        if (at == sink.postings.end() || at->second != ordinals)
            return u"postings of key %1 differ"_qs.arg(key, 0, 16);
    }
    if (sink.postings.size() != ref.postings.size())
        return u"%1 keys where %2 are expected"_qs.arg(sink.postings.size()).arg(ref.postings.size());
    // Compared as whole maps; both hold placed keys only.
    if (sink.places != ref.places)
        return u"places differ"_qs;
    return {};
}

// Files this process holds open in folder, named or not (a scratch file
// may have no name at all).
int openFilesIn(const QString &folder)
{
    int count = 0;
    // Each entry under /proc/self/fd is a link to a file this process has open. A file removed
    // while still open keeps a target starting with its old folder, so unnamed scratch files are
    // counted too.
    const QDir fds(u"/proc/self/fd"_qs);
    // System is included so that links whose targets no longer exist, such as deleted scratch
    // files, are still listed.
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System))
        count += QFile::symLinkTarget(fds.filePath(fd)).startsWith(folder + u'/') ? 1 : 0;
    return count;
}

// The row id is the table's implicit one, as most cases expect.
const char *kTable = "CREATE TABLE maindata(subject TEXT, htm TEXT, content TEXT, date TEXT);";

// A record long enough to fill several sort batches on its own.
QString longRecordSql(qint64 rowid)
{
    // The recursive query makes 40001 pieces, each one of 300 characters followed by a letter A to
    // Z, so the content is 80002 characters long.
    return u"INSERT INTO maindata(rowid, subject, htm, content, date) VALUES(%1, 'long', 'l.htm', "
           "(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
           "SELECT group_concat(char(19968 + (i * 7919) % 300) || char(65 + i % 26), '') FROM n), '2000-01-02');"_qs.arg(rowid);
}

// The same with lone characters between commas («，甲，») and pairs
// («，乙丙，»), so that batches are cut beside, after and before lone ones.
QString longLoneRecordSql(qint64 rowid)
{
    // 120001 pieces: a comma follows every piece except those with i % 3 == 1. The text therefore
    // runs c0，c1c2，c3，c4c5，…, with single characters and pairs alternating between commas.
    return u"INSERT INTO maindata(rowid, subject, htm, content, date) VALUES(%1, 'lone', 'l.htm', "
           "(WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 120000) "
           "SELECT group_concat(char(19968 + (i * 7919) % 300) || CASE i % 3 WHEN 1 THEN '' ELSE '，' END, '') FROM n), "
           "'2000-01-02');"_qs.arg(rowid);
}
}

class TestIndexBuild : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // init runs before every test function; without a valid folder none of the paths below would
    // point anywhere.
    void init() { QVERIFY(m_dir.isValid()); }

    void matchesNaiveReference_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<RowIds>("order");
        const QString table = QString::fromUtf8(kTable);
        // Row 3 has the latest date and comes first; rows 1, 2 and 4 share a date and follow by
        // row id; row 5 is oldest.
        QTest::addRow("cjk, case variants, null and empty, equal dates")
            << table + u"INSERT INTO maindata(rowid, subject, htm, content, date) VALUES"
                       "(1, '發熱', 'a.htm', '發熱頭痛，惡寒。發熱', '2001-01-01'),"
                       "(2, 'Kt', NULL, 'Kt KT kt \u212At ß Σσς', '2001-01-01'),"
                       "(3, NULL, 'c.htm', NULL, '2002-01-01'),"
                       "(4, '空', 'd.htm', '', '2001-01-01'),"
                       "(5, '\U0002000B', 'e.htm', '\U0002000B\U0002000B之', '2000-01-01');"_qs
            << RowIds{3, 1, 2, 4, 5};
        // All dates are equal, so the order is by row id. The content mixes blobs, invalid UTF-8
        // stored as text and a real number.
        QTest::addRow("invalid utf-8 as blob and as text")
            << table + u"INSERT INTO maindata(rowid, subject, htm, content, date) VALUES"
                       "(1, 's', 'h', x'FF41C3', 'd'),"
                       "(2, 's', 'h', CAST(x'E4B8E799BC' AS TEXT), 'd'),"
                       "(3, 's', 'h', x'', 'd'),"
                       "(4, CAST(x'C0AF' AS TEXT), 'h', 12.5, 'd');"_qs
            << RowIds{1, 2, 3, 4};
        // 'e' sorts above 'd', so 7 comes first; the rest tie and follow in ascending row id,
        // negatives included.
        QTest::addRow("negative and sparse rowids")
            << table + u"INSERT INTO maindata(rowid, subject, htm, content, date) VALUES"
                       "(9000000000000, 's', 'h', '甲乙', 'd'), (-5, 's', 'h', '乙丙', 'd'),"
                       "(7, 's', 'h', '甲', 'e'), (-9000000000000, 's', 'h', '丙甲', 'd');"_qs
            << RowIds{7, -9000000000000, -5, 9000000000000};
        // A declared column named rowid hides SQLite's rowid alias but not _rowid_. The ties must
        // fall back to 10 before 20; ordering by the text column would put 'a' (20) first.
        QTest::addRow("a column named rowid")
            << u"CREATE TABLE maindata(rowid TEXT, subject TEXT, htm TEXT, content TEXT, date TEXT);"
               "INSERT INTO maindata(_rowid_, rowid, subject, htm, content, date) VALUES"
               "(10, 'z', 's', 'h', '發熱', 'd'), (20, 'a', 's', 'h', '熱發', 'd'), (5, '99', 's', 'h', '發', 'c');"_qs
            << RowIds{10, 20, 5};
        // An index on date must not change which of the tied rows 1, 2 and 4 comes first.
        QTest::addRow("sql index on date, ties")
            << table + u"CREATE INDEX bydate ON maindata(date);"
                       "INSERT INTO maindata(rowid, subject, htm, content, date) VALUES"
                       "(4, 's', 'h', '甲', 'x'), (2, 's', 'h', '乙', 'x'), (3, 's', 'h', '丙', 'y'), (1, 's', 'h', '丁', 'x');"_qs
            << RowIds{3, 1, 2, 4};
        // Descending under SQLite's type order: blob, then text compared as text ('2001' above
        // '10'), then numbers (20 above 3.5), then NULL. That gives 5, 2, 6, 1, 4, 3.
        QTest::addRow("mixed date types")
            << u"CREATE TABLE maindata(subject TEXT, htm TEXT, content TEXT, date);"
               "INSERT INTO maindata(rowid, subject, htm, content, date) VALUES"
               "(1, 's', 'h', 'a', 20), (2, 's', 'h', 'b', '2001'), (3, 's', 'h', 'c', NULL),"
                       "(4, 's', 'h', 'd', 3.5), (5, 's', 'h', 'e', x'00'), (6, 's', 'h', 'f', '10');"_qs
            << RowIds{5, 2, 6, 1, 4, 3};
        QTest::addRow("no records") << table << RowIds{};
        // Date 2000-01-03 puts row 2 first, then the long row 3, then row 1.
        QTest::addRow("one record longer than a batch")
            << table + longRecordSql(3) + u"INSERT INTO maindata(rowid, subject, htm, content, date) VALUES"
                                          "(1, 's', 'h', '一AB', '2000-01-01'), (2, 's', 'h', '一', '2000-01-03');"_qs
            << RowIds{2, 3, 1};
        // Rows 1 and 4 share a date and follow the long row 3 by row id.
        QTest::addRow("lone characters, one record longer than a batch")
            << table + longLoneRecordSql(3) + u"INSERT INTO maindata(rowid, subject, htm, content, date) VALUES"
                                              "(1, 's', 'h', '，不。', '2000-01-01'), (2, 's', 'h', '不', '2000-01-03'),"
                                              "(4, 's', 'h', '不，客 a。不', '2000-01-01');"_qs
            << RowIds{2, 3, 1, 4};
    }

    // Each case built four ways: one or two threads, everything in memory
    // or a tiny budget that sends every run to a scratch file.
    void matchesNaiveReference()
    {
        QFETCH(QString, sql);
        QFETCH(RowIds, order);
        const QString path = m_dir.filePath(u"jst.mdb"_qs);
        QVERIFY(writeDatabase(path, sql));
        const Reference ref = referenceOf(path);
        // Pins the reference query itself to the expected order before any build is compared
        // against it.
        QCOMPARE(ref.rowids, order);
        for (const int threads : {1, 2}) {
            for (const bool tiny : {false, true}) {
                CollectingSink sink;
                BuildOptions options;
                options.threads = threads;
                if (tiny) {
                    // A 64 KiB budget, so every run goes to a scratch file.
                    options.memoryBudget = 1 << 16;
                    options.scratchFolder = m_dir.filePath(u"scratch"_qs);
                    QVERIFY(QDir().mkpath(options.scratchFolder));
                }
                // Read from the file by path, with no open connection.
                const auto built = collectPostings(IndexSource{path, nullptr}, sink, options);
                QVERIFY2(built.ok(), qPrintable(built.failure().description));
                const QString diff = difference(built.value(), sink, ref);
                QVERIFY2(diff.isEmpty(), qPrintable(u"threads %1, tiny budget %2: %3"_qs.arg(threads).arg(tiny).arg(diff)));
            }
        }
    }

    // Thousands of records over many batches: spilled runs are really
    // written and gone afterwards, and the threads do not change a bit.
    void largeCollectionSpillsAndAgrees()
    {
        // Writes the corpus as jst.mdb in the temporary folder, the file opened next.
        QVERIFY(IndexCorpus::writeCorpus(m_dir.path(), 4000, 7, 13));
        const QString path = m_dir.filePath(u"jst.mdb"_qs);
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(QFile::encodeName(path).constData(), &db), SQLITE_OK);
        // Adds the long record to the corpus, so that one record alone spans several batches.
        QVERIFY(exec(db, longRecordSql(100000)));
        sqlite3_close(db);
        const Reference ref = referenceOf(path);
        const QString scratch = m_dir.filePath(u"scratch"_qs);
        QVERIFY(QDir().mkpath(scratch));
        std::vector<Postings> results;
        for (const int threads : {1, 2, 3}) {
            CollectingSink sink;
            BuildOptions options;
            options.threads = threads;
            options.memoryBudget = 1 << 20;
            options.scratchFolder = scratch;
            int sawScratchFile = 0;
            BuildProgress last;
            // Sums at each report the scratch files open at that moment, so a single report that
            // sees one is enough.
            options.progress = [&](const BuildProgress &p) {
                sawScratchFile += openFilesIn(scratch);
                last = p;
            };
            const auto built = collectPostings(IndexSource{path, nullptr}, sink, options);
            QVERIFY2(built.ok(), qPrintable(built.failure().description));
            QVERIFY2(difference(built.value(), sink, ref).isEmpty(), qPrintable(difference(built.value(), sink, ref)));
            QVERIFY(sawScratchFile > 0);
            // Hidden is included so that dot-files left behind would be caught as well.
            QVERIFY(QDir(scratch).entryList(QDir::Files | QDir::Hidden).isEmpty());
            QCOMPARE(openFilesIn(scratch), 0);
            QCOMPARE(last.recordsDone, std::uint64_t(ref.rowids.size()));
            QCOMPARE(last.recordsTotal, std::uint64_t(ref.rowids.size()));
            QCOMPARE(last.contentBytesDone, built->contentBytes);
            // The long record alone holds at least 80002 bytes of content, one per character at
            // the least.
            QVERIFY(built->contentBytes > 80000);
            results.push_back(std::move(sink.postings));
        }
        // The postings of one, two and three threads must be identical.
        QVERIFY(results[0] == results[1] && results[1] == results[2]);
    }

    void refusesTablesWithoutOwnRowIds_data()
    {
        QTest::addColumn<QString>("sql");
        // A declared _rowid_ column hides the real row id, so the build cannot reach it and must
        // refuse.
        QTest::addRow("a column named _rowid_")
            << u"CREATE TABLE maindata(_rowid_ INTEGER, subject TEXT, htm TEXT, content TEXT, date TEXT);"
               "INSERT INTO maindata VALUES(1, 's', 'h', 'c', 'd');"_qs;
        // SQLite matches column names without regard to case, so _ROWID_ hides the row id just the
        // same.
        QTest::addRow("a column named _ROWID_")
            << u"CREATE TABLE maindata(subject TEXT, htm TEXT, content TEXT, date TEXT, _ROWID_ TEXT);"_qs;
        // A WITHOUT ROWID table has no row id at all.
        QTest::addRow("without rowid")
            << u"CREATE TABLE maindata(subject TEXT PRIMARY KEY, htm TEXT, content TEXT, date TEXT) WITHOUT ROWID;"_qs;
        QTest::addRow("no maindata") << u"CREATE TABLE other(subject TEXT);"_qs;
        QTest::addRow("no date column") << u"CREATE TABLE maindata(subject TEXT, htm TEXT, content TEXT);"_qs;
    }

    void refusesTablesWithoutOwnRowIds()
    {
        QFETCH(QString, sql);
        const QString path = m_dir.filePath(u"jst.mdb"_qs);
        QVERIFY(writeDatabase(path, sql));
        CollectingSink sink;
        const auto built = collectPostings(IndexSource{path, nullptr}, sink, BuildOptions{});
        QVERIFY(!built.ok());
        // A refused build hands nothing to the sink.
        QVERIFY(sink.postings.empty());
        QVERIFY(!built.failure().description.isEmpty());
    }

    void missingFileFails()
    {
        CollectingSink sink;
        // No test writes none.mdb, so the path names a missing file.
        QVERIFY(!collectPostings(IndexSource{m_dir.filePath(u"none.mdb"_qs), nullptr}, sink, BuildOptions{}).ok());
    }

    // Cancelling from the first progress report stops the build before it
    // hands anything to the sink, and leaves no scratch file behind.
    void cancelStopsSoon()
    {
        QVERIFY(IndexCorpus::writeCorpus(m_dir.path(), 3000, 5, 3));
        const QString scratch = m_dir.filePath(u"scratch"_qs);
        QVERIFY(QDir().mkpath(scratch));
        for (const int threads : {1, 2}) {
            // A fresh flag for each thread count, since the previous loop left it set.
            std::atomic<bool> cancel{false};
            int reports = 0;
            BuildOptions options;
            options.threads = threads;
            options.cancel = &cancel;
            options.memoryBudget = 1 << 16;
            options.scratchFolder = scratch;
            options.progress = [&](const BuildProgress &) {
                ++reports;
                cancel = true;
            };
            CollectingSink sink;
            const auto built = collectPostings(IndexSource{m_dir.filePath(u"jst.mdb"_qs), nullptr}, sink, options);
            QVERIFY(!built.ok());
            QVERIFY(built.failure().description.contains(u"cancelled"_qs));
            QVERIFY(sink.postings.empty());
            // Allows one report from each building thread before it notices the flag.
            QVERIFY(reports <= threads);
            QVERIFY(QDir(scratch).entryList(QDir::Files | QDir::Hidden).isEmpty());
            QCOMPARE(openFilesIn(scratch), 0);
        }
        // Cancelled before a record is read: SQLite's sort is interrupted.
        const std::atomic<bool> already{true};
        BuildOptions options;
        options.cancel = &already;
        CollectingSink sink;
        const auto built = collectPostings(IndexSource{m_dir.filePath(u"jst.mdb"_qs), nullptr}, sink, options);
        // Fails even though no progress report could have set the flag.
        QVERIFY(!built.ok());
        QVERIFY(built.failure().description.contains(u"cancelled"_qs));
    }

    // Out of memory in a building thread or in the merge, and a sink that
    // cannot keep the postings, runs that cannot be spilled: the build fails,
    // the program goes on.
    void failuresAreValues()
    {
        QVERIFY(IndexCorpus::writeCorpus(m_dir.path(), 500, 5, 4));
        const IndexSource source{m_dir.filePath(u"jst.mdb"_qs), nullptr};
        for (const int threads : {1, 2}) {
            BuildOptions options;
            options.threads = threads;
            // Throwing from the progress callback stands in for an allocation failure wherever
            // progress is reported; the build must turn it into a failure value.
            options.progress = [](const BuildProgress &) { throw std::bad_alloc(); };
            CollectingSink sink;
            const auto built = collectPostings(source, sink, options);
            QVERIFY(!built.ok());
            QVERIFY(built.failure().description.contains(u"out of memory"_qs));
        }
        BuildOptions nowhere;
        nowhere.memoryBudget = 1 << 16;
        // The folder is never created, so the first spill under a 64 KiB budget must fail, with a
        // description that names the scratch.
        nowhere.scratchFolder = m_dir.filePath(u"no/such/folder"_qs);
        CollectingSink unused;
        const auto unspilled = collectPostings(source, unused, nowhere);
        QVERIFY(!unspilled.ok());
        QVERIFY(unspilled.failure().description.contains(u"scratch"_qs));
        class ThrowingSink : public PostingSink {
            bool add(TextKeys::Key, const std::uint32_t *, std::size_t, const PlacesView &) override { throw std::bad_alloc(); }
        } throwing;
        // An exception from the sink itself must also end as a failure value.
        QVERIFY(!collectPostings(source, throwing, BuildOptions{}).ok());
        CollectingSink refusing;
        refusing.accept = false;
        const auto refused = collectPostings(source, refusing, BuildOptions{});
        QVERIFY(!refused.ok());
        // Exactly one key reached the sink: the build stopped at its first refusal.
        QCOMPARE(refusing.postings.size(), std::size_t(1));
    }

    // An open in-memory connection (a Jet file's copy) is read on the
    // calling thread, whatever the threads asked for.
    void openConnectionSource()
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        QVERIFY(exec(db, QString::fromUtf8(kTable) + longRecordSql(7) +
                             u"INSERT INTO maindata(rowid, subject, htm, content, date) VALUES"
                             "(1, '甲', 'a', '發熱', '2000-01-05'), (2, '乙', 'b', NULL, '2000-01-05'), (3, '丙', 'c', 'Kk', '2000-01-09');"_qs));
        // The reference reads the same connection that the build reads next.
        const Reference ref = referenceOf(db);
        for (const bool tiny : {false, true}) {
            BuildOptions options;
            options.threads = 2;
            if (tiny) {
                options.memoryBudget = 1 << 16;
                // Scratch files go to the temporary folder's root here.
                options.scratchFolder = m_dir.path();
            }
            CollectingSink sink;
            // An empty path with a connection handle makes the build read the open database.
            const auto built = collectPostings(IndexSource{QString(), db}, sink, options);
            QVERIFY2(built.ok(), qPrintable(built.failure().description));
            QVERIFY2(difference(built.value(), sink, ref).isEmpty(), qPrintable(difference(built.value(), sink, ref)));
        }
        // The test opened the connection, so it closes it once both builds are done.
        sqlite3_close(db);
    }

private:
    // One temporary folder for the whole test object, removed when the object is destroyed; files
    // in it persist between test functions and data rows.
    QTemporaryDir m_dir;
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestIndexBuild)
#include "test_indexbuild.moc"
