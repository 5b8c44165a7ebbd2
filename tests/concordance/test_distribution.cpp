/*
 * Checks how a query's matches spread over the collection's folders, using a small test database.
 * readDistribution counts records, hits and characters per record. distributionGroups and
 * distributionTree then fold those counts by folder depth. The results are compared with what the
 * search and the concordance report for the same query. initTestCase must run first: it writes the
 * database and builds the term index, and groupsOfAQuery reads both with and without that index.
 * The path, title and ordering helpers are checked on hand-made input, and the kept folder sizes
 * are shown to be read anew when changed, malformed, replaced by a link or outdated.
 */
#include "concordancequery.h"
#include "concordancesource.h"
#include "distribution.h"
#include "distributiontree.h"
#include "listordering.h"
#include "extendedmatcher.h"
#include "extendedqueryparser.h"
#include "extendedsearch.h"
#include "searchrun.h"
#include "termindexregistry.h"
#include "variantplan.h"
#include "varianttable.h"

#include "foldercollection.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Returns one table with a single group of three variant forms.
const VariantTable &variants()
{
    // As a function-local static, the table is built on the first call and lives until the process
    // ends, so the pointer that queryOf hands to fromQueryText stays valid.
    static const VariantTable table = VariantTable::fromTexts({u"脉脈衇"_qs});
    return table;
}

// Selects the path a query takes: typed forms only, typed forms plus their variants, or the
// extended syntax.
enum class Kind { Plain, Variant, Extended };

ConcordanceQuery queryOf(Kind kind, const QString &text)
{
    // The compile result is unwrapped with value() unchecked, so every extended query in the test
    // data must compile.
    if (kind == Kind::Extended) {
        const ParsedExtendedQuery parsed = parseExtendedQuery(text);
        auto matcher = ExtendedMatcher::compile(parsed.query);
        return ConcordanceQuery::fromExtended(std::make_shared<const ExtendedMatcher>(std::move(matcher).value()));
    }
    // Only Kind::Variant passes the table; with nullptr just the typed forms match, as the
    // "variants off" row shows.
    return ConcordanceQuery::fromQueryText(text, kind == Kind::Variant ? &variants() : nullptr).value();
}

// What the search lists for the same query: the records the distribution
// must count.
int listedRows(Kind kind, const QString &text, const DatabaseLocation &location)
{
    // Builds the same query through the search's own path, so the distribution's record count is
    // checked against an independent route.
    if (kind == Kind::Extended) {
        const auto matcher = ExtendedMatcher::compile(parseExtendedQuery(text).query);
        return int(runExtendedSearch(matcher.value(), text, location).rows.size());
    }
    // The variant plan uses the same table that queryOf gives the concordance query.
    const QueryPlan plan = kind == Kind::Variant ? buildVariantQuery(text, variants()) : buildQuery(text);
    return int(runSearch(plan, location, nullptr).rows.size());
}

// Each group as "group records hits characters [title prefix]".
QStringList shown(const std::vector<DistributionGroup> &groups)
{
    // The top folder's group name is empty, so its line begins with a space, as in " 1 2 6 [頂]".
    QStringList out;
    for (const DistributionGroup &g : groups)
        out << QStringLiteral("%1 %2 %3 %4 [%5]").arg(g.group).arg(g.records).arg(g.hits).arg(g.characters).arg(g.titlePrefix);
    return out;
}
}

// The test database and the term index are made once in initTestCase and shared by every test
// slot.
class TestDistribution : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void groupsOfAQuery_data();
    void groupsOfAQuery();
    void pageFolders_data();
    void pageFolders();
    void titlePrefixes_data();
    void titlePrefixes();
    void treeByFolderLevels();
    void listOrders_data();
    void listOrders();
    void noTermNoRecordsAndCancel();
    void folderSizesAreKeptAndNeverTrusted();

private:
    // Holds jst.mdb and its tmp folder for the object's whole life and is removed with it.
    QTemporaryDir m_dir;
    // Built on request in initTestCase; groupsOfAQuery runs each case both through it and with a
    // null index.
    std::unique_ptr<TermIndexRegistry> m_index;
};

void TestDistribution::initTestCase()
{
    // The tmp folder has to exist before the registry is made in it.
    QVERIFY(writeTestDatabase(m_dir.path(), folderCollection()));
    QVERIFY(QDir(m_dir.path()).mkdir(u"tmp"_qs));
    m_index = std::make_unique<TermIndexRegistry>(m_dir.filePath(u"tmp"_qs), IndexBuilding::OnRequest);
    // Builds the index now, so the reads in groupsOfAQuery find it ready.
    QVERIFY(m_index->buildNow(m_dir.filePath(u"jst.mdb"_qs)).ok());
}

void TestDistribution::groupsOfAQuery_data()
{
    // The kind is kept as int, so the column needs no metatype for the enum in the anonymous
    // namespace.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QStringList>("groups");
    // Characters of every record of a group: tcm\457 holds 14 + 7 + 4,
    // tcm\458 13 and a NULL, the top 4 + 2, tcm\457\sub 11, other 2.
    QTest::newRow("two terms, whole folders") << int(Kind::Plain) << u"桂枝 芍藥"_qs << -1
                                              << QStringList{u"tcm\\457 2 5 25 [傷寒論]"_qs, u"tcm\\458 1 3 13 [金匱．上]"_qs,
                                                             u" 1 2 6 [頂]"_qs, u"tcm\\457\\sub 1 2 11 [傷寒論．脈]"_qs};
    // At depth 1, tcm\457, tcm\458 and tcm\457\sub fold into "tcm": records 2+1+1=4, hits
    // 5+3+2=10, characters 25+13+11=49. The titles share nothing, so the prefix is empty.
    QTest::newRow("two terms, first segment") << int(Kind::Plain) << u"桂枝 芍藥"_qs << 1
                                              << QStringList{u"tcm 4 10 49 []"_qs,
                                                             u" 1 2 6 [頂]"_qs};
    // Characters are folder totals, not the matched records' only. The single group therefore also
    // counts "other", which has no match: 25+13+6+11+2=57.
    QTest::newRow("depth 0: one group") << int(Kind::Plain) << u"桂枝 芍藥"_qs << 0 << QStringList{u" 5 12 57 []"_qs};
    // A depth deeper than any folder keeps whole folders, as -1 does.
    QTest::newRow("depth beyond the folders") << int(Kind::Plain) << u"芍藥"_qs << 5
                                              << QStringList{u"tcm\\457 2 2 25 [傷寒論]"_qs, u"tcm\\458 1 2 13 [金匱．上]"_qs,
                                                             u" 1 1 6 [頂]"_qs, u"tcm\\457\\sub 1 1 11 [傷寒論．脈]"_qs};
    // With "+", groups come in the order of their first record, and a group of one record shows
    // that record's whole title as its prefix.
    QTest::newRow("any term: row id order, one hit each") << int(Kind::Plain) << u"+甘草 麻黃"_qs << -1
                                                          << QStringList{u" 1 1 6 [頂二]"_qs, u"tcm\\457 1 1 25 [傷寒論．卷三]"_qs,
                                                                         u"tcm\\458 1 1 13 [金匱．上]"_qs};
    // A single character also matches in "other", so that folder gets a group here.
    QTest::newRow("one character") << int(Kind::Plain) << u"枝"_qs << 1
                                                       << QStringList{u"tcm 4 5 49 []"_qs, u" 1 1 6 [頂]"_qs, u"other 1 1 2 [雜記]"_qs};
    // The typed form differs from the one stored in tcm\457\sub and is found only through the
    // variant table.
    QTest::newRow("variant form found") << int(Kind::Variant) << u"脈 桂枝"_qs << -1
                                        << QStringList{u"tcm\\457\\sub 1 2 11 [傷寒論．脈]"_qs};
    // The same text without the table finds nothing, so the expected end is NoRecords.
    QTest::newRow("variants off: the form typed only") << int(Kind::Plain) << u"脈 桂枝"_qs << -1 << QStringList{};
    // Only the occurrences that take part: in 卷一 the terms stand too far
    // apart, in 金匱 the first 芍藥 is too far from 桂枝.
    QTest::newRow("extended: near") << int(Kind::Extended) << u"桂枝 NEAR/1 芍藥"_qs << -1
                                    << QStringList{u" 1 2 6 [頂]"_qs, u"tcm\\457 1 2 25 [傷寒論．卷二]"_qs,
                                                   u"tcm\\457\\sub 1 2 11 [傷寒論．脈]"_qs, u"tcm\\458 1 2 13 [金匱．上]"_qs};
    // Of the tcm folders, two records remain after the exclusion and the not term, yet the
    // characters are still all 49 of tcm.
    QTest::newRow("extended: exclusion and not") << int(Kind::Extended) << u"桂枝-桂枝湯 !甘草"_qs << 1
                                                 << QStringList{u"tcm 2 2 49 [傷寒論]"_qs, u" 1 1 6 [頂]"_qs, u"other 1 1 2 [雜記]"_qs};
    // With no terms, every record counts with zero hits, and groups come in folder-name order, the
    // empty top name first.
    QTest::newRow("empty query: every record, every folder") << int(Kind::Plain) << QString() << -1
                                                             << QStringList{u" 2 0 6 []"_qs, u"other 1 0 2 []"_qs,
                                                                            u"tcm\\457 3 0 25 []"_qs, u"tcm\\457\\sub 1 0 11 []"_qs,
                                                                            u"tcm\\458 2 0 13 []"_qs};
}

void TestDistribution::groupsOfAQuery()
{
    QFETCH(int, kind);
    QFETCH(QString, query);
    QFETCH(int, depth);
    QFETCH(QStringList, groups);
    const DatabaseLocation location = DatabaseLocation::inFolder(m_dir.path());
    const ConcordanceQuery terms = queryOf(Kind(kind), query);
    // The null index and the built index must give identical results.
    for (TermIndexRegistry *index : {static_cast<TermIndexRegistry *>(nullptr), m_index.get()}) {
        const DistributionOutcome outcome = readDistribution(location, terms, index, nullptr);
        // An empty expected list stands for NoRecords; anything else must end as Counted.
        QCOMPARE(outcome.end, groups.isEmpty() ? DistributionEnd::NoRecords : DistributionEnd::Counted);
        QCOMPARE(shown(distributionGroups(outcome.distribution, depth)), groups);
        // Read only for the groups (in storage order, uncounted characters): the same groups.
        const DistributionOutcome counted = readDistribution(location, terms, index, nullptr, DistributionDetail::Groups);
        QCOMPARE(shown(distributionGroups(counted.distribution, depth)), groups);
        if (query.isEmpty())
            continue;
        // The records are the listed rows, in their order; the hits the
        // concordance's lines.
        QCOMPARE(int(outcome.distribution.records.size()), listedRows(Kind(kind), query, location));
        // resultRow is the record's 1-based place in the listed rows, so the records must be
        // numbered 1, 2, 3 and so on in order.
        for (std::size_t i = 0; i < outcome.distribution.records.size(); ++i)
            QCOMPARE(outcome.distribution.records[i].resultRow, int(i) + 1);
        const ConcordanceOutcome lines = readConcordance(location, terms, 1, index);
        // The concordance's occurrence count must equal the distribution's total hits.
        QCOMPARE(std::int64_t(lines.concordance.occurrences), outcome.distribution.hits);
    }
}

void TestDistribution::pageFolders_data()
{
    QTest::addColumn<QString>("htm");
    QTest::addColumn<int>("depth");
    QTest::addColumn<QString>("group");
    // -1 keeps every folder segment; a page at the top has the empty folder.
    QTest::newRow("top") << u"a.htm"_qs << -1 << QString();
    QTest::newRow("backslashes") << u"tcm\\457\\a.htm"_qs << -1 << u"tcm\\457"_qs;
    // Forward slashes are normalised, so both spellings of a path fall in one group.
    QTest::newRow("slashes become backslashes") << u"tcm/457/a.htm"_qs << -1 << u"tcm\\457"_qs;
    // A leading separator and doubled separators of either kind add no empty segment.
    QTest::newRow("empty segments passed over") << u"\\tcm\\\\457//a.htm"_qs << -1 << u"tcm\\457"_qs;
    // cutFolder keeps the first depth segments of the folder that pageFolder returns.
    QTest::newRow("cut to one") << u"tcm\\457\\x\\a.htm"_qs << 1 << u"tcm"_qs;
    QTest::newRow("cut to two") << u"tcm\\457\\x\\a.htm"_qs << 2 << u"tcm\\457"_qs;
    // Depth 0 cuts every folder to the empty top group.
    QTest::newRow("cut to zero") << u"tcm\\a.htm"_qs << 0 << QString();
    // With a trailing separator, the whole path is the folder.
    QTest::newRow("a folder path only") << u"tcm\\457\\"_qs << -1 << u"tcm\\457"_qs;
}

void TestDistribution::pageFolders()
{
    QFETCH(QString, htm);
    QFETCH(int, depth);
    QFETCH(QString, group);
    QCOMPARE(cutFolder(pageFolder(htm), depth), group);
}

void TestDistribution::titlePrefixes_data()
{
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("prefix");
    // The titles share "傷寒論．卷", but the prefix falls back to the last separator, leaving "傷寒論".
    QTest::newRow("a book's parts") << QStringList{u"傷寒論．卷一"_qs, u"傷寒論．卷二"_qs} << u"傷寒論"_qs;
    QTest::newRow("one title, whole") << QStringList{u"金匱．上"_qs} << u"金匱．上"_qs;
    QTest::newRow("the same title twice") << QStringList{u"序"_qs, u"序"_qs} << u"序"_qs;
    QTest::newRow("nothing shared") << QStringList{u"甲"_qs, u"乙"_qs} << QString();
    // With no separator in the shared part, the shared characters themselves are the prefix.
    QTest::newRow("no separator: the shared characters") << QStringList{u"桂枝湯"_qs, u"桂枝加附子湯"_qs} << u"桂枝"_qs;
    // U+20000, U+20001 and U+20002 share the high surrogate D840. The shared code units are D840
    // DC00 D840, so the trailing lone D840 must be dropped.
    QTest::newRow("a surrogate pair is never cut") << QStringList{u"𠀀𠀁"_qs, u"𠀀𠀂"_qs} << u"𠀀"_qs;
    // No titles give an empty prefix.
    QTest::newRow("none") << QStringList{} << QString();
}

void TestDistribution::titlePrefixes()
{
    QFETCH(QStringList, titles);
    QFETCH(QString, prefix);
    // commonTitlePrefix takes a std::vector, so the list is copied into one.
    QCOMPARE(commonTitlePrefix(std::vector<QString>(titles.begin(), titles.end())), prefix);
}

// Every level of the folders, a parent before its children, each node
// counting its subfolders as --depth does.
void TestDistribution::treeByFolderLevels()
{
    // A null index is passed, so the tree is built from a read that goes without the term index.
    const DistributionOutcome outcome
        = readDistribution(DatabaseLocation::inFolder(m_dir.path()), queryOf(Kind::Plain, u"桂枝 芍藥"_qs), nullptr, nullptr);
    QStringList shown;
    const std::vector<DistributionNode> nodes = distributionTree(outcome.distribution);
    for (const DistributionNode &node : nodes)
        shown << QStringLiteral("%1/%2<%3 %4 %5 %6")
                     .arg(node.level)
                     .arg(node.folder, node.parent < 0 ? u"-"_qs : nodes[std::size_t(node.parent)].folder)
                     .arg(node.records)
                     .arg(node.hits)
                     .arg(node.characters);
    // Each node counts its subfolders. tcm\457 holds 2+1=3 records, 5+2=7 hits and 25+11=36
    // characters together with tcm\457\sub. "other" has no match and gets no node.
    QCOMPARE(shown, (QStringList{u"0/tcm<- 4 10 49"_qs, u"0/<- 1 2 6"_qs, u"1/tcm\\457<tcm 3 7 36"_qs,
                                 u"1/tcm\\458<tcm 1 3 13"_qs, u"2/tcm\\457\\sub<tcm\\457 1 2 11"_qs}));
    // 5 hits in 25 characters is 5/25*10000=2000; zero characters yield 0 rather than a division
    // by zero.
    QCOMPARE(hitsPerTenThousand(5, 25), 2000.0);
    QCOMPARE(hitsPerTenThousand(5, 0), 0.0);
}

void TestDistribution::listOrders_data()
{
    QTest::addColumn<int>("ordering");
    QTest::addColumn<std::vector<int>>("rows");
    // Rows 0..4: hits 1, 3, none (no content), 3, 2; characters 10, 300, -, 30, 10.
    QTest::newRow("specified") << int(ListOrdering::Specified) << std::vector<int>{0, 1, 2, 3, 4};
    // Hits descend; rows 1 and 3 both have 3 and stay in search order. Row 4 (2) and row 0 (1)
    // follow, and row 2, with no content, comes last.
    QTest::newRow("hits, ties in the search's order") << int(ListOrdering::Hits) << std::vector<int>{1, 3, 4, 0, 2};
    // The densities are row 4 2/10=0.2, rows 0 and 3 both 1/10=3/30=0.1 (ties in search order),
    // then row 1 3/300=0.01. Row 2 comes last.
    QTest::newRow("per 10,000 characters") << int(ListOrdering::Density) << std::vector<int>{4, 0, 3, 1, 2};
}

void TestDistribution::listOrders()
{
    QFETCH(int, ordering);
    QFETCH(std::vector<int>, rows);
    Distribution distribution;
    // The first field is the 1-based result row, so rows 1, 2, 4 and 5 map to list indices 0, 1, 3
    // and 4, and index 2 has no record. The fifth field is hits and the sixth characters.
    distribution.records = {{1, u"a"_qs, u"a.htm"_qs, 1, 1, 10}, {2, u"b"_qs, u"b.htm"_qs, 2, 3, 300},
                            {4, u"d"_qs, u"d.htm"_qs, 4, 3, 30}, {5, u"e"_qs, u"e.htm"_qs, 5, 2, 10},
                            {9, u"x"_qs, u"x.htm"_qs, 9, 7, 1}}; // a row beyond the list: passed over
    // 5 is the length of the list; row 9 lies past it and is left out.
    QCOMPARE(listOrder(distribution, 5, ListOrdering(ordering)), rows);
}

void TestDistribution::noTermNoRecordsAndCancel()
{
    const DatabaseLocation location = DatabaseLocation::inFolder(m_dir.path());
    // As the search: "-" alone lists every record, "+" alone none.
    QVERIFY(readDistribution(location, queryOf(Kind::Plain, u"-"_qs), nullptr, nullptr).distribution.everyRecord);
    QCOMPARE(readDistribution(location, queryOf(Kind::Plain, u"+"_qs), nullptr, nullptr).end, DistributionEnd::NoRecords);
    // A term found in no record also ends as NoRecords rather than Failed.
    QCOMPARE(readDistribution(location, queryOf(Kind::Plain, u"無此"_qs), nullptr, nullptr).end, DistributionEnd::NoRecords);
    // The flag is already set before the call, so the read has to stop and report Cancelled.
    const std::atomic<bool> cancel{true};
    const DistributionOutcome cancelled = readDistribution(location, queryOf(Kind::Plain, u"桂枝"_qs), nullptr, &cancel);
    QCOMPARE(cancelled.end, DistributionEnd::Cancelled);
    // An empty folder holds no database: the read ends as Failed and must carry a description.
    QTemporaryDir empty;
    const DistributionOutcome missing
        = readDistribution(DatabaseLocation::inFolder(empty.path()), queryOf(Kind::Plain, u"桂枝"_qs), nullptr, nullptr);
    QCOMPARE(missing.end, DistributionEnd::Failed);
    QVERIFY(!missing.failure.description.isEmpty());
}

// The sizes are kept beside the index, bound to the file as it is: a
// changed database, a damaged kept file or a link in its place is read anew.
void TestDistribution::folderSizesAreKeptAndNeverTrusted()
{
    // A separate folder, because this test rewrites the database and the kept file and must leave
    // m_dir untouched.
    QTemporaryDir dir;
    QVERIFY(writeTestDatabase(dir.path(), folderCollection()));
    const DatabaseLocation location = DatabaseLocation::inFolder(dir.path());
    const auto sizeOf = [&](const QString &folder) {
        // Reads the sizes anew on each call, so every comparison sees the kept file as it then
        // stands.
        const Result<FolderSizes> sizes = readFolderSizes(location, nullptr);
        return sizes.ok() ? QStringLiteral("%1 %2").arg(sizes->value(folder).records).arg(sizes->value(folder).characters)
                          : sizes.failure().description;
    };
    // The first read makes the kept file: 3 records of 14+7+4=25 characters.
    QCOMPARE(sizeOf(u"tcm\\457"_qs), u"3 25"_qs);
    const QStringList kept = QDir(location.tmpFolder).entryList({u"tamvex-folders-*.tsv"_qs}, QDir::Files);
    // Exactly one kept file is expected after the first read.
    QCOMPARE(kept.size(), 1);
    const QString keptPath = location.tmpFolder + u"/"_qs + kept.first();
    // What is kept is read: a kept file changed (by hand, for this test) is believed while it fits.
    QFile file(keptPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray text = file.readAll();
    file.close();
    // The folder name is written with its backslash as %5C, then tab-separated records and
    // characters, each line ending in a newline.
    QVERIFY(text.contains("tcm%5C457\t3\t25\n"));
    // Removes whatever is at the path, then writes a new file; the lambda is true only if every
    // byte was written.
    const auto plant = [&](const QByteArray &bytes) {
        QFile::remove(keptPath);
        QFile out(keptPath);
        return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    };
    // A well-formed change from 25 to 99 is taken as it stands.
    QVERIFY(plant(QByteArray(text).replace("tcm%5C457\t3\t25\n", "tcm%5C457\t3\t99\n")));
    QCOMPARE(sizeOf(u"tcm\\457"_qs), u"3 99"_qs);
    // Malformed in any way: read anew (and kept again).
    for (const QByteArray &bad : {QByteArray(text).replace("\t3\t25\n", "\t3\n"), QByteArray(text).replace("\t3\t25\n", "\t-3\t25\n"),
                                  QByteArray(text).chopped(1), QByteArray("tamvex-folders 1\n")}) {
        QVERIFY(plant(bad));
        QCOMPARE(sizeOf(u"tcm\\457"_qs), u"3 25"_qs);
    }
    // A link at the name is never followed.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(u"planted"_qs);
    QFile planted(target);
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write(QByteArray(text).replace("\t3\t25\n", "\t3\t77\n"));
    planted.close();
    QFile::remove(keptPath);
    QVERIFY(QFile::link(target, keptPath));
    QCOMPARE(sizeOf(u"tcm\\457"_qs), u"3 25"_qs);
    // The link has been replaced by a regular file when the sizes are kept again.
    QVERIFY(!QFileInfo(keptPath).isSymLink());
    // Another database file at the same path: its own sizes.
    std::vector<TestRecord> more = folderCollection();
    // Adds a 3-character record to tcm\457, so the rewritten database must give 4 records and
    // 25+3=28 characters, not the kept 3 25.
    more.push_back({u"傷寒論．卷四"_qs, u"tcm\\457\\0004.htm"_qs, u"一二三"_qs, u"2000-01-10 00:00:00"_qs});
    QVERIFY(writeTestDatabase(dir.path(), more));
    QCOMPARE(sizeOf(u"tcm\\457"_qs), u"4 28"_qs);
}

// QTEST_GUILESS_MAIN makes a QCoreApplication, so the tests run without a GUI.
QTEST_GUILESS_MAIN(TestDistribution)
#include "test_distribution.moc"
