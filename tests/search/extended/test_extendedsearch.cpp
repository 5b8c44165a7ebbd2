// The records an extended query lists: through a term index that was made
// from the file as it is, and by a scan, the same rows in the same order;
// a query without operators lists what the plain all-terms search lists.
#include "collectionindex.h"
#include "contentdatabase.h"
#include "extendedmatcher.h"
#include "extendedqueryparser.h"
#include "extendedsearch.h"
#include "indexcorpus.h"
#include "queryplan.h"
#include "searchcancel.h"
#include "termindexregistry.h"

#include <sqlite3.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Joins the htm column of the rows with blanks, so two row lists compare in membership and order
// alike; subjects are left out.
QString rowsText(const ResultRows &rows)
{
    QStringList lines;
    for (const ResultRow &row : rows)
        lines << row.htm;
    return lines.join(u' ');
}

// Terms drawn from the corpus's pieces (without the language's own signs)
// and joined into clauses of every shape.
class ExtendedQueryGenerator {
public:
    // Drops the pieces that are blanks or signs of the query language, so a generated term never
    // splits into clauses or turns into an operator, exclusion, set or negation, and its only
    // wildcards are the ones term() inserts.
    ExtendedQueryGenerator(QStringList pieces, quint32 seed) : m_pieces(std::move(pieces)), m_random(seed)
    {
        m_pieces.removeIf([](const QString &p) {
            return p == u" "_s || p == u"-"_s || p == u"|"_s || p == u"!"_s || p == u"["_s || p == u"]"_s
                || p == u"%"_s || p == u"'"_s || p == u"\t"_s || p == u"+"_s;
        });
    }

    // A term of one to three pieces, sometimes with a "_" or "%" inside.
    QString term()
    {
        QString t;
        // One to three pieces; in one term of six, a % or _ goes in at position 1 or later, so it
        // never comes first.
        for (int i = m_random.bounded(1, 4); i > 0; --i)
            t += m_pieces.at(m_random.bounded(int(m_pieces.size())));
        if (m_random.bounded(6) == 0)
            t.insert(m_random.bounded(1, int(t.size()) + 1), m_random.bounded(2) ? u"%"_s : u"_"_s);
        return t;
    }

    QString unit()
    {
        QString u = term();
        // One unit in four gets an exclusion whose compound ends with the term itself: term 甲 and
        // drawn term 乙 give 甲-乙甲; the argument is built before += runs, so u in it is still the
        // bare term.
        if (m_random.bounded(4) == 0)
            u += u"-"_s + term() + u;
        // Then one unit in four gets a second alternative.
        if (m_random.bounded(4) == 0)
            u += u"|"_s + term();
        return u;
    }

    QString next()
    {
        QString query = unit();
        bool negated = false;
        for (int i = m_random.bounded(0, 3); i > 0; --i) {
            // After a ! clause only a blank or another ! may join the next unit, since a ! term
            // cannot sit in a chain; distances run from 0 to 5.
            const int shape = negated ? m_random.bounded(2) : m_random.bounded(4);
            negated = shape == 1;
            query += shape == 0   ? u" "_s
                     : shape == 1 ? u" !"_s
                     : shape == 2 ? u" NEAR/%1 "_s.arg(m_random.bounded(6))
                                  : u" BEFORE/%1 "_s.arg(m_random.bounded(6));
            query += unit();
        }
        return query;
    }

    // Plain terms only, for the all-terms comparison.
    QString plain()
    {
        // One or two terms joined by a blank, the form the all-terms search reads too.
        QStringList terms;
        for (int i = m_random.bounded(1, 3); i > 0; --i)
            terms << term();
        return terms.join(u' ');
    }

private:
    QStringList m_pieces;
    QRandomGenerator m_random;
};

// Gives nullptr when the query does not read or does not compile.
std::shared_ptr<const ExtendedMatcher> matcherOf(const QString &query)
{
    const ParsedExtendedQuery parsed = parseExtendedQuery(query);
    if (!parsed.ok())
        return nullptr;
    auto matcher = ExtendedMatcher::compile(parsed.query);
    return matcher.ok() ? std::make_shared<const ExtendedMatcher>(std::move(matcher).value()) : nullptr;
}
}

class TestExtendedSearch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void indexAndScanAgree_data();
    void indexAndScanAgree();
    void placesDecideAsContentDoes_data();
    void placesDecideAsContentDoes();
    void singleCharactersAreDecidedByTheIndex();
    void changedRecordIsNotAnsweredByTheOldIndex();
    void cancelledSearchEnds();
    void emptyQueryListsEveryRecord();

private:
    // The corpora live under this temporary folder for the whole test case.
    QTemporaryDir m_root;
    // Index built in initTestCase over the hand-made places table and read by
    // placesDecideAsContentDoes.
    std::shared_ptr<const CollectionIndex> m_placesIndex;
};

void TestExtendedSearch::initTestCase()
{
    QVERIFY(m_root.isValid());
    for (const QString &name : {u"ties"_s, u"mixed"_s})
        QVERIFY(QDir().mkpath(m_root.filePath(name)));
    // Most rows tie on one of three dates: the order of ties is the row id's.
    QVERIFY(IndexCorpus::writeCorpus(m_root.filePath(u"ties"_s), 3000, 3, 29));
    QVERIFY(IndexCorpus::writeMixedCorpus(m_root.filePath(u"mixed"_s), 2000, 31));
    // Records that show each rule a proximity clause answered from places
    // must keep: punctuation and blanks between, order, overlap, repeats,
    // exclusions inside and outside the compound, case.
    const QStringList contents{u"桂枝湯，芍藥甘草"_s, u"芍藥三兩桂枝二兩"_s, u"增上意樂"_s, u"意樂增上意樂"_s,
                               u"舍利弗舍利"_s, u"舍利弗"_s, u"炙甘草 甘草"_s, u"炙甘草"_s, u"桂枝。。。。\n芍藥"_s,
                               u"桂枝 芍藥 麻黃"_s, u"不不不不"_s, u"Kelvin KELVIN"_s, u"甲乙，丙丁"_s,
                               u"芍藥桂枝芍藥"_s, u"桂枝"_s, QString(),
                               // Lone characters: between punctuation, at either end, a record of one.
                               u"，不。客"_s, u"不"_s, u"客，，不"_s, u"不不，客"_s, u"甲，乙，丙"_s, u"不。a。客"_s,
                               u"客不客"_s};
    // Row r gets subject s<r>, page h<r>.htm and the date d, so every row ties on date; row 15
    // gets a default cell instead of text, h14.htm holds 桂枝 alone and h0.htm holds 桂枝湯，芍藥甘草.
    IndexCorpus::Rows rows;
    for (qsizetype r = 0; r < contents.size(); ++r)
        rows.push_back({IndexCorpus::Cell::text(u"s%1"_s.arg(r)), IndexCorpus::Cell::text(u"h%1.htm"_s.arg(r)),
                        contents[r].isNull() ? IndexCorpus::Cell() : IndexCorpus::Cell::text(contents[r]),
                        IndexCorpus::Cell::text(u"d"_s)});
    const QString places = m_root.filePath(u"places"_s);
    QVERIFY(QDir().mkpath(places + u"/tmp"_s));
    QVERIFY(IndexCorpus::writeTable(places + u"/jst.mdb"_s, "CREATE TABLE maindata(subject, htm, content, date)",
                                    "INSERT INTO maindata VALUES(?1,?2,?3,?4)", rows));
    // The registry keeps its index under places/tmp; buildNow builds it here and hands it back.
    TermIndexRegistry registry(places + u"/tmp"_s, IndexBuilding::OnRequest);
    const auto built = registry.buildNow(places + u"/jst.mdb"_s);
    QVERIFY(built.ok());
    m_placesIndex = built.value();
}

void TestExtendedSearch::placesDecideAsContentDoes_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("decided"); // the index decides every record alone
    // Each row is named after its query.
    const auto row = [](const QString &query, bool decided) { QTest::newRow(qPrintable(query)) << query << decided; };
    row(u"桂枝 NEAR/1 芍藥"_s, true);
    row(u"桂枝 NEAR/0 芍藥"_s, true);
    row(u"桂枝 BEFORE/5 芍藥"_s, true);
    row(u"芍藥 BEFORE/2 桂枝"_s, true);
    row(u"意樂 NEAR/7 增上意樂"_s, true);
    row(u"舍利-舍利弗"_s, true);
    row(u"舍利-舍利弗 NEAR/0 舍利弗"_s, true);
    row(u"甘草-炙甘草"_s, true);
    row(u"!甘草-炙甘草"_s, true);
    row(u"桂枝 NEAR/5 芍藥 !麻黃"_s, true);
    // Repeated characters test the left-to-right, non-overlapping reading of runs such as 不不不不.
    row(u"不不 NEAR/0 不不"_s, true);
    row(u"不不不 NEAR/5 不不"_s, true);
    // Case-blind letters over Kelvin KELVIN.
    row(u"kelvin NEAR/0 KELVIN"_s, true);
    row(u"桂枝 NEAR/3 芍藥 BEFORE/3 甘草"_s, true);
    row(u"桂枝|麻黃 NEAR/0 芍藥"_s, true);
    row(u"芍藥 BEFORE/0 桂枝 BEFORE/0 芍藥"_s, true);
    row(u"桂枝湯芍藥 NEAR/9 甘草"_s, true);
    row(u"桂枝 芍藥"_s, true);
    // Single characters: where their pairs and their lone places stand.
    row(u"甲 NEAR/2 丁"_s, true);
    row(u"甲 NEAR/1 丁"_s, true);
    row(u"不 NEAR/0 客"_s, true);
    row(u"不 NEAR/1 客"_s, true);
    row(u"不 BEFORE/0 客"_s, true);
    row(u"客 BEFORE/2 不"_s, true);
    row(u"不 NEAR/0 不"_s, true);
    row(u"a NEAR/0 客"_s, true);
    row(u"k NEAR/4 N"_s, true);
    row(u"甲 NEAR/0 乙 BEFORE/0 丙"_s, true);
    row(u"不|甲 NEAR/0 客|乙"_s, true);
    row(u"不-不不 NEAR/0 客"_s, true);
    row(u"不-不 NEAR/9 客"_s, true);
    row(u"草-甘草 NEAR/0 炙"_s, true);
    row(u"桂枝 NEAR/2 芍 BEFORE/0 藥"_s, true);
    row(u"不 NEAR/3 客 !甲"_s, true);
    row(u"!不-不不 客"_s, true);
    // A wildcard, punctuation in a term or a wildcard exclusion: the
    // content decides, only for the records left.
    row(u"不-%不 NEAR/3 客"_s, false);
    row(u"桂_ NEAR/3 芍藥"_s, false);
    row(u"湯，芍 NEAR/0 甘草"_s, false);
    row(u"舍利-舍利% NEAR/9 舍利弗"_s, false);
    row(u"甘草-炙% 炙"_s, false);
}

void TestExtendedSearch::placesDecideAsContentDoes()
{
    QFETCH(QString, query);
    QFETCH(bool, decided);
    const auto matcher = matcherOf(query);
    QVERIFY(matcher);
    const QString db = m_root.filePath(u"places/jst.mdb"_s);
    const auto contents = IndexCorpus::contentsInResultOrder(db);
    // Bit i marks the i-th record in result order whose content matches; records without content
    // are left out.
    Roaring truth;
    for (std::uint32_t i = 0; i < contents.size(); ++i)
        if (contents[i] && matcher->matches(std::string_view(contents[i]->constData(), std::size_t(contents[i]->size()))))
            truth.add(i);
    const std::optional<IndexVerdict> verdict = matcher->judge(*m_placesIndex);
    QVERIFY(verdict);
    // The verdict may leave records undecided, but it must never list a non-match, never lose a
    // match and never put a record on both sides.
    QVERIFY2(verdict->matching.isSubset(truth), qPrintable(u"listed without a match"_s));
    QVERIFY2(truth.isSubset(verdict->matching | verdict->undecided), qPrintable(u"a match dropped"_s));
    QVERIFY((verdict->matching & verdict->undecided).isEmpty());
    // An empty undecided set means the index alone answered every record, which the decided column
    // expects.
    QCOMPARE(verdict->undecided.isEmpty(), decided);
    // And as the search lists it, through the index and by a scan.
    const DatabaseLocation location{db, m_root.filePath(u"places/tmp"_s)};
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    QVERIFY(registry.buildNow(location.database).ok());
    // The scan reads every record's content; the second search goes through the registry, and both
    // must end alike and list the same pages in the same order.
    const SearchOutcome scan = runExtendedSearch(*matcher, query, location);
    const SearchOutcome indexed = runExtendedSearch(*matcher, query, location, &registry);
    QCOMPARE(indexed.end, scan.end);
    QCOMPARE(rowsText(indexed.rows), rowsText(scan.rows));
}

// Proximity clauses of single counted characters (with case folding, a
// character outside the basic plane, alternatives, exclusions and chains),
// over more records than the places are gathered at once: the index alone
// decides every record as the content does.
void TestExtendedSearch::singleCharactersAreDecidedByTheIndex()
{
    const QString dir = m_root.filePath(u"many"_s);
    QVERIFY(QDir().mkpath(dir + u"/tmp"_s));
    QVERIFY(IndexCorpus::writeCorpus(dir, 9500, 5, 37));
    TermIndexRegistry registry(dir + u"/tmp"_s, IndexBuilding::OnRequest);
    const auto built = registry.buildNow(dir + u"/jst.mdb"_s);
    QVERIFY(built.ok());
    const auto contents = IndexCorpus::contentsInResultOrder(dir + u"/jst.mdb"_s);
    // Han characters, letters whose case forms are not one-to-one such as ſ, ß and ς, a digit and
    // a character outside the basic plane.
    const QStringList counted{u"發"_s, u"熱"_s, u"頭"_s, u"之"_s, u"a"_s, u"B"_s, u"K"_s, u"K"_s, u"s"_s,
                              u"ſ"_s, u"ß"_s, u"É"_s, u"ς"_s, u"1"_s, u"𠀋"_s};
    QRandomGenerator random(41);
    const auto pick = [&] { return counted.at(random.bounded(int(counted.size()))); };
    const auto op = [&] { return (random.bounded(2) ? u" NEAR/%1 "_s : u" BEFORE/%1 "_s).arg(random.bounded(4)); };
    QStringList mismatches;
    // Ten queries of each shape by q % 4: a pair, an alternative pair, an exclusion whose compound
    // starts with the term, as 發-發熱 NEAR/2 頭, and a chain of three, all with distances 0 to 3.
    for (int q = 0; q < 40; ++q) {
        QString query = pick() + op() + pick();
        if (q % 4 == 1)
            query = pick() + u"|"_s + pick() + op() + pick();
        else if (q % 4 == 2)
            query = [&] { const QString x = pick(); return x + u"-"_s + x + pick() + op() + pick(); }();
        else if (q % 4 == 3)
            query += op() + pick();
        const auto matcher = matcherOf(query);
        QVERIFY2(matcher, qPrintable(query));
        Roaring truth;
        for (std::uint32_t i = 0; i < contents.size(); ++i)
            if (contents[i] && matcher->matches(std::string_view(contents[i]->constData(), std::size_t(contents[i]->size()))))
                truth.add(i);
        const std::optional<IndexVerdict> verdict = matcher->judge(*built.value());
        QVERIFY(verdict);
        // Every mismatch is collected with the counts on both sides, and checked once at the end.
        if (!verdict->undecided.isEmpty() || verdict->matching != truth)
            mismatches << u"«%1»: index %2 (%3 undecided), content %4"_s.arg(query)
                              .arg(verdict->matching.cardinality())
                              .arg(verdict->undecided.cardinality())
                              .arg(truth.cardinality());
    }
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.join(u"\n"_s)));
}

// A record changed after the index was made: its answer comes from the
// file as it is, never from the old places.
void TestExtendedSearch::changedRecordIsNotAnsweredByTheOldIndex()
{
    const QString dir = m_root.filePath(u"changed"_s);
    QVERIFY(QDir().mkpath(dir + u"/tmp"_s));
    // Works on a copy, since the records are changed below and the places table serves other
    // tests.
    QVERIFY(QFile::copy(m_root.filePath(u"places/jst.mdb"_s), dir + u"/jst.mdb"_s));
    const DatabaseLocation location{dir + u"/jst.mdb"_s, dir + u"/tmp"_s};
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    QVERIFY(registry.buildNow(location.database).ok());
    const QString query = u"桂枝 NEAR/0 芍藥"_s;
    const auto matcher = matcherOf(query);
    // Before the change at least one record, such as h9.htm with only a blank between 桂枝 and 芍藥,
    // is listed.
    const SearchOutcome before = runExtendedSearch(*matcher, query, location, &registry);
    QCOMPARE(before.end, SearchEnd::Rows);
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(QFile::encodeName(location.database).constData(), &db), SQLITE_OK);
    // h14.htm, which held only 桂枝, now has 芍藥 right after it and matches; h0.htm keeps no 芍藥 and
    // still does not match.
    QVERIFY(IndexCorpus::execute(db, "UPDATE maindata SET content = '桂枝芍藥' WHERE htm = 'h14.htm'"));
    QVERIFY(IndexCorpus::execute(db, "UPDATE maindata SET content = '桂枝，，芍' WHERE htm = 'h0.htm'"));
    sqlite3_close(db);
    const SearchOutcome scan = runExtendedSearch(*matcher, query, location);
    QVERIFY(rowsText(scan.rows).contains(u"h14.htm"_s));
    QVERIFY(!rowsText(scan.rows).contains(u"h0.htm"_s));
    // The registry still holds the index built before the update, yet its answer must be the
    // scan's, h14.htm included.
    QCOMPARE(rowsText(runExtendedSearch(*matcher, query, location, &registry).rows), rowsText(scan.rows));
    // Built anew for the file as it is, the places agree again.
    QVERIFY(registry.buildNow(location.database).ok());
    QCOMPARE(rowsText(runExtendedSearch(*matcher, query, location, &registry).rows), rowsText(scan.rows));
}

void TestExtendedSearch::indexAndScanAgree_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QStringList>("alphabet");
    // The ties corpus is queried over the alphabet of its writer, the mixed one over the Latin
    // alphabet.
    QTest::newRow("equal dates") << u"ties"_s << IndexCorpus::alphabet();
    QTest::newRow("latin, blobs, every kind of date") << u"mixed"_s << IndexCorpus::latinAlphabet();
}

void TestExtendedSearch::indexAndScanAgree()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, alphabet);
    const QString dir = m_root.filePath(folder);
    const DatabaseLocation location{dir + u"/jst.mdb"_s, dir + u"/tmp"_s};
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    QVERIFY(registry.buildNow(location.database).ok());

    // The generator draws its terms from the corpus's own alphabet, so that queries can meet rows.
    ExtendedQueryGenerator generator(alphabet, 29);
    QStringList mismatches; // all of them, so that one fault does not hide another
    int withRows = 0;
    for (int q = 0; q < 300; ++q) {
        const QString query = generator.next();
        const auto matcher = matcherOf(query);
        QVERIFY2(matcher, qPrintable(query));
        const SearchOutcome scan = runExtendedSearch(*matcher, query, location);
        // The same walk through the index, which must have been asked.
        RecordFilter filter = extendedFilter(*matcher);
        int asked = 0;
        const auto candidates = filter.candidates;
        filter.candidates = [&](const CollectionIndex &index) {
            ++asked;
            return candidates(index);
        };
        ResultRows indexed;
        // Walks the records in result order through the registry, collecting subject and page of
        // each record handed over.
        const auto walked = forEachResultRecord(location, filter, &registry, nullptr, [&](const ResultRecord &record) {
            indexed.push_back(ResultRow{record.subject, record.htm});
            return true;
        });
        // A failed walk, or an index asked other than once, counts as a mismatch and skips the
        // comparisons for that query.
        if (!walked.ok() || asked != 1) {
            mismatches << u"«%1»: not answered through the index"_s.arg(query);
            continue;
        }
        const QString expected = rowsText(scan.rows);
        if (rowsText(indexed) != expected)
            mismatches << u"«%1»: index %2, scan %3"_s.arg(query, rowsText(indexed), expected);
        const SearchOutcome both = runExtendedSearch(*matcher, query, location, &registry);
        if (both.end != scan.end || rowsText(both.rows) != expected)
            mismatches << u"«%1»: with the registry %2"_s.arg(query, rowsText(both.rows));
        // withRows counts the queries that found rows, so the agreement is not only on empty
        // answers; the end requires more than 30 of the 300.
        withRows += scan.end == SearchEnd::Rows ? 1 : 0;
        // A Rows end must come with rows and any other end with none.
        QCOMPARE(scan.end == SearchEnd::Rows, !scan.rows.empty());
    }
    // A query without operators is a plain all-terms query.
    for (int q = 0; q < 100; ++q) {
        const QString query = generator.plain();
        const auto matcher = matcherOf(query);
        QVERIFY(matcher);
        const SearchOutcome extended = runExtendedSearch(*matcher, query, location);
        // buildQuery turns the plain query into the statement of the all-terms search, which
        // runStatement runs directly on the database.
        const Result<ResultRows> plain = ContentDatabase::runStatement(location, buildQuery(query).SqlText);
        QVERIFY(plain.ok());
        if (rowsText(extended.rows) != rowsText(plain.value()))
            mismatches << u"«%1»: plain %2, extended %3"_s.arg(query, rowsText(plain.value()), rowsText(extended.rows));
    }
    // Only the first eight mismatches go into the failure message.
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 8).join(u"\n"_s)));
    QVERIFY2(withRows > 30, qPrintable(QString::number(withRows)));
}

void TestExtendedSearch::cancelledSearchEnds()
{
    const QString dir = m_root.filePath(u"ties"_s);
    const DatabaseLocation location{dir + u"/jst.mdb"_s, dir + u"/tmp"_s};
    const auto matcher = matcherOf(u"發 NEAR/3 熱"_s);
    SearchCancel cancel;
    // The flag is set before the search starts, so both the scan and the indexed search must end
    // as Cancelled rather than with rows.
    cancel.cancel();
    QCOMPARE(runExtendedSearch(*matcher, u"發 NEAR/3 熱"_s, location, nullptr, &cancel).end, SearchEnd::Cancelled);
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    QVERIFY(registry.buildNow(location.database).ok());
    QCOMPARE(runExtendedSearch(*matcher, u"發 NEAR/3 熱"_s, location, &registry, &cancel).end, SearchEnd::Cancelled);
    // The places of single characters are read from the index alone: a
    // cancelled judgement gives no verdict rather than a partial one.
    const auto built = registry.buildNow(location.database);
    QVERIFY(built.ok());
    // Without a flag the same index gives a verdict; with the cancelled flag judge gives none.
    QVERIFY(matcher->judge(*built.value()));
    QVERIFY(!matcher->judge(*built.value(), cancel.flag()));
}

void TestExtendedSearch::emptyQueryListsEveryRecord()
{
    const QString dir = m_root.filePath(u"ties"_s);
    const DatabaseLocation location{dir + u"/jst.mdb"_s, dir + u"/tmp"_s};
    // An empty query reads and compiles, and its matcher lets every record through: all 3000 rows
    // of the ties corpus.
    const auto matcher = matcherOf(QString());
    const SearchOutcome all = runExtendedSearch(*matcher, QString(), location);
    QCOMPARE(all.end, SearchEnd::Rows);
    QCOMPARE(all.rows.size(), std::size_t(3000));
    // Eight 發 in a row are expected in no record, so the search ends with NoRows and the same
    // not-found message the command line prints.
    const auto nothing = matcherOf(u"發發發發發發發發 NEAR/0 熱"_s);
    const SearchOutcome none = runExtendedSearch(*nothing, u"發發發發發發發發 NEAR/0 熱"_s, location);
    QCOMPARE(none.end, SearchEnd::NoRows);
    QCOMPARE(none.message, u" 全文檢索搜尋　[ 發發發發發發發發 NEAR/0 熱 ]　資料不存在"_s);
}

QTEST_GUILESS_MAIN(TestExtendedSearch)
#include "test_extendedsearch.moc"
