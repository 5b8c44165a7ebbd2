// Parallel passages: the alignment of a passage with content (equal,
// variant-equal, substituted, inserted, deleted, punctuation set aside,
// offsets in the content's own code points), and edited copies planted
// into a small collection found through the index and by the scan alike.
#include "contentplaces.h"
#include "countedtext.h"
#include "localalignment.h"
#include "parallelfinder.h"
#include "parallelsearch.h"
#include "passagepairs.h"
#include "plantedcollection.h"
#include "searchcancel.h"
#include "termindexregistry.h"
#include "varianttable.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// One letter a column: = equal, ~ variant-equal, S substituted, I
// inserted, D deleted.
QString opsText(const Alignment &alignment)
{
    // Builds one letter per step in the order the steps stand, so an alignment with no steps gives
    // an empty text, which the row with nothing alike expects.
    QString text;
    for (const AlignStep &step : alignment.steps)
        text += step.op == AlignOp::Equal          ? u'='
                : step.op == AlignOp::VariantEqual ? u'~'
                : step.op == AlignOp::Substitution ? u'S'
                : step.op == AlignOp::Insertion    ? u'I'
                                                   : u'D';
    return text;
}

// Chops characters off the end while countsBetween says they are not counted, so a planted copy
// such as the passage ending in 中風。 compares as 中風, the way a listed parallel ends on its last
// counted character.
QString withoutTrailingSigns(QString text)
{
    while (!text.isEmpty() && !countsBetween(text.back().unicode()))
        text.chop(1);
    return text;
}

// One line per parallel (page, start+length, identity percent, score), used only as the failure
// message of the check on score order.
QString linesText(const std::vector<Parallel> &parallels)
{
    QStringList lines;
    for (const Parallel &p : parallels)
        lines << u"%1 %2+%3 %4%% %5"_s.arg(p.htm).arg(p.start).arg(p.length).arg(p.identity).arg(p.score);
    return lines.join(u'\n');
}
}

class TestParallels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void alignment_data();
    void alignment();
    void bandLimitsTheAlignment();
    void bandsOfALongRecordStayNarrow();
    void criteriaDecideWhatIsListed_data();
    void criteriaDecideWhatIsListed();
    void plantedCopiesAreFound_data();
    void plantedCopiesAreFound();
    void unusablePassagesAndCancel();

private:
    // Loaded once in initTestCase and handed by pointer only to the rows that ask for variants;
    // the other rows pass nullptr.
    VariantTable m_variants;
    QTemporaryDir m_root;
    // The places write returned; an empty vector means the database was not written, which
    // initTestCase refuses.
    std::vector<PlantedCollection::Planted> m_planted;
};

void TestParallels::initTestCase()
{
    auto table = VariantTable::load(QStringLiteral(TAMVEX_INSTALL_DIR), QString());
    QVERIFY2(table.ok(), qPrintable(failureReport(table.failure())));
    m_variants = std::move(table).value();
    QVERIFY(m_root.isValid());
    // A fixed seed keeps filler and places the same on every run; the first six records take the
    // copies in the order of copies(), and record 299 takes the two copies.
    m_planted = PlantedCollection::write(m_root.path(), 300, 7);
    QVERIFY(!m_planted.empty());
}

void TestParallels::alignment_data()
{
    QTest::addColumn<QString>("passage");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("variants");
    QTest::addColumn<QString>("ops");
    // Compared with the slice of content between the code points of the first and last aligned
    // characters.
    QTest::addColumn<QString>("found"); // content[start, start + length)
    QTest::addColumn<int>("identity");

    QTest::newRow("equal, punctuation of both set aside") << u"「太陽之為病，脈浮」"_s << u"序。太陽之為病脈浮。"_s << false
                                                        << u"======="_s << u"太陽之為病脈浮"_s << 100;
    QTest::newRow("offsets through a line break") << u"太陽病發熱"_s << u"序\n太陽病，\r\n發熱。頭痛"_s << false
                                                  << u"====="_s << u"太陽病，\r\n發熱"_s << 100;
    // With the table 黄 and 黃 fold alike: the first column is ~ and still counts toward identity,
    // so 4 of 4 gives 100.
    QTest::newRow("variant folded with the table") << u"黄帝問曰"_s << u"昔在黃帝問曰"_s << true << u"~==="_s
                                                   << u"黃帝問曰"_s << 100;
    // Without the table the first character does not match and is trimmed, so the alignment starts
    // at 帝 and its four equal columns give 100.
    QTest::newRow("variant a substitution without it") << u"黄帝問曰善"_s << u"黃帝問曰善"_s << false << u"===="_s
                                                       << u"帝問曰善"_s << 100;
    // The table does not join these two, so one column of four is a substitution: 3 * 100 / 4 =
    // 75.
    QTest::newRow("后 and 後 stay apart") << u"然后發汗"_s << u"然後發汗"_s << true << u"=S=="_s << u"然後發汗"_s << 75;
    // Identity is equal columns over all columns, rounded down: 5 of 6 gives 83, 7 of 9 below
    // gives 77, and 6 of 7 gives 85.
    QTest::newRow("substitution") << u"發熱惡寒頭痛"_s << u"發熱惡風頭痛"_s << false << u"===S=="_s << u"發熱惡風頭痛"_s
                                  << 83;
    QTest::newRow("note inserted") << u"分其差別而治之"_s << u"分其差(音雌)別而治之"_s << false << u"===II===="_s
                                   << u"分其差(音雌)別而治之"_s << 77;
    QTest::newRow("character dropped") << u"太陽病發熱惡寒"_s << u"太陽病，熱惡寒"_s << false << u"===D==="_s
                                       << u"太陽病，熱惡寒"_s << 85;
    // Spaces and the hyphen are not counted and letters fold, so both sides count m a h u a n g 3:
    // eight equal columns.
    QTest::newRow("latin case-blind, digits kept") << u"Ma Huang 3"_s << u"ma-huang 3 liang"_s << false
                                                  << u"========"_s << u"ma-huang 3"_s << 100;
    QTest::newRow("nothing alike") << u"太陽病"_s << u"甘草乾薑"_s << false << QString() << QString() << 0;
}

void TestParallels::alignment()
{
    QFETCH(QString, passage);
    QFETCH(QString, content);
    QFETCH(bool, variants);
    QFETCH(QString, ops);
    QFETCH(QString, found);
    QFETCH(int, identity);
    const PassageCharacters characters(countedText(passage), variants ? &m_variants : nullptr);
    const QByteArray utf8 = content.toUtf8();
    const CountedText text = countedText(std::string_view(utf8.constData(), std::size_t(utf8.size())));
    // The band runs from minus the passage size to the text size, so it covers every diagonal and
    // places no limit on this alignment.
    const Alignment a = alignBanded(characters, text.chars, 0, text.size(), -characters.size(), text.size());
    QCOMPARE(opsText(a), ops);
    QCOMPARE(a.identity(), identity);
    if (a.empty())
        return;
    // textBegin and textEnd index counted characters; codePoints gives each one's place in the
    // content, so the end is the last aligned character's code point plus one.
    const int start = text.codePoints[std::size_t(a.textBegin)];
    const int end = text.codePoints[std::size_t(a.textEnd - 1)] + 1;
    QCOMPARE(codePointSlice(std::string_view(utf8.constData(), std::size_t(utf8.size())), start, end - start), found);
    // The steps name the characters they align.
    for (const AlignStep &step : a.steps) {
        // An insertion names no passage character and a deletion no found one; every other step
        // names both.
        QCOMPARE(step.passage == 0, step.op == AlignOp::Insertion);
        QCOMPARE(step.found == 0, step.op == AlignOp::Deletion);
    }
}

void TestParallels::bandLimitsTheAlignment()
{
    // Two copies: the band around the second finds only the second.
    const PassageCharacters passage(countedText(u"太陽病發熱"_s), nullptr);
    // The copies sit at 0 to 5 and 11 to 16 with six filler characters between, so the second lies
    // on diagonal 11, inside 9 to 13, and the first on diagonal 0, inside -2 to 2.
    const std::u32string text = U"太陽病發熱甘草乾薑附子太陽病發熱";
    const Alignment second = alignBanded(passage, text, 0, int(text.size()), 9, 13);
    QCOMPARE(second.textBegin, 11);
    QCOMPARE(second.textEnd, 16);
    const Alignment first = alignBanded(passage, text, 0, int(text.size()), -2, 2);
    QCOMPARE(first.textBegin, 0);
    // A band that holds neither copy's diagonal finds at most pieces.
    QVERIFY(alignBanded(passage, text, 0, int(text.size()), 4, 6).score < 10);
}

void TestParallels::bandsOfALongRecordStayNarrow()
{
    // Every diagonal of a long record holds the passage's pairs: the bands
    // cover them all, none wider than four passage lengths and its slack.
    const PassageCharacters passage(countedText(u"甲乙丙丁甲乙丙丁甲乙丙丁"_s), nullptr);
    // The passage repeats 甲乙丙丁 three times, so every fourth diagonal of the text holds its pairs.
    const PassagePairs pairs(passage);
    const std::u32string text = countedText(QString(u"甲乙丙丁"_s).repeated(2000)).chars;
    const auto hits = pairs.hits(text);
    // Bands are asked for between the lowest and highest hit diagonals; more than one band shows
    // that a wide spread is cut up.
    const std::vector<Band> bands = pairs.bands(hits, hits.front().diagonal, hits.back().diagonal);
    QVERIFY(bands.size() > 1);
    for (const Band &band : bands)
        QVERIFY2(band.diagonalHigh - band.diagonalLow <= 64 + 2 * 3 + 4, qPrintable(QString::number(band.diagonalHigh - band.diagonalLow)));
    // Together the bands cover the first and last hit diagonals.
    QVERIFY(bands.front().diagonalLow <= hits.front().diagonal && bands.back().diagonalHigh >= hits.back().diagonal);
    for (std::size_t i = 1; i < bands.size(); ++i)
        QVERIFY(bands[i].diagonalLow <= bands[i - 1].diagonalHigh + 1);
}

void TestParallels::criteriaDecideWhatIsListed_data()
{
    QTest::addColumn<QString>("passage");
    QTest::addColumn<int>("minIdentity");
    QTest::addColumn<int>("minLength");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QStringList>("found");

    const QString twice = u"甘草太陽病發熱惡寒乾薑附子人參白朮太陽病發汗惡寒茯苓"_s;
    // The edited copy has 發汗 for 發熱, so 6 of 7 columns gives 85, above 70: both copies are listed
    // in the order they stand.
    QTest::newRow("both copies, one edited") << u"太陽病發熱惡寒"_s << 70 << 0 << twice
                                             << QStringList{u"太陽病發熱惡寒"_s, u"太陽病發汗惡寒"_s};
    // A substitution at the end is left out: it would lower the score.
    QTest::newRow("an edge substitution trimmed") << u"太陽病發熱惡寒"_s << 70 << 0 << u"甘太陽病發熱惡風草"_s
                                                  << QStringList{u"太陽病發熱惡"_s};
    // At 90 the edited copy's 85 falls short and only the exact copy remains.
    QTest::newRow("identity above the edited copy") << u"太陽病發熱惡寒"_s << 90 << 0 << twice
                                                    << QStringList{u"太陽病發熱惡寒"_s};
    // Default length: max(4, 60 % of 10) = 6; «發熱惡寒» alone is 4.
    QTest::newRow("too short a piece by default") << u"太陽病頭痛發熱惡寒甚"_s << 70 << 0 << u"甘草發熱惡寒乾薑"_s
                                                  << QStringList{};
    // A minimum length of 4 lets the four-character piece through; its own identity is 100.
    QTest::newRow("a shorter piece when asked") << u"太陽病頭痛發熱惡寒甚"_s << 70 << 4 << u"甘草發熱惡寒乾薑"_s
                                                << QStringList{u"發熱惡寒"_s};
    // The content holds the passage at several overlapping offsets; they are listed once, as one
    // stretch.
    QTest::newRow("overlapping windows make one line") << u"病發熱病發熱"_s << 70 << 0 << u"甘病發熱病發熱病發熱乾"_s
                                                       << QStringList{u"病發熱病發熱"_s};
}

void TestParallels::criteriaDecideWhatIsListed()
{
    QFETCH(QString, passage);
    QFETCH(int, minIdentity);
    QFETCH(int, minLength);
    QFETCH(QString, content);
    QFETCH(QStringList, found);
    // A minimum length of 0 stands for the default length worked out in the row comment above.
    const ParallelFinder finder(passage, nullptr, ParallelCriteria{minIdentity, minLength});
    const QByteArray utf8 = content.toUtf8();
    QStringList texts;
    for (const Parallel &p : finder.inContent(std::string_view(utf8.constData(), std::size_t(utf8.size()))))
        texts << p.text;
    QCOMPARE(texts, found);
}

void TestParallels::plantedCopiesAreFound_data()
{
    QTest::addColumn<bool>("indexed");
    QTest::addColumn<bool>("variants");
    QTest::newRow("scan") << false << false;
    QTest::newRow("index") << true << false;
    QTest::newRow("index, variants") << true << true;
    QTest::newRow("scan, variants") << false << true;
}

void TestParallels::plantedCopiesAreFound()
{
    QFETCH(bool, indexed);
    QFETCH(bool, variants);
    const DatabaseLocation location{m_root.filePath(u"jst.mdb"_s), m_root.filePath(u"tmp"_s)};
    // With OnRequest no index exists until buildNow; scan rows pass no registry at all, so
    // findParallels reads every record.
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    if (indexed)
        QVERIFY(registry.buildNow(location.database).ok());
    const ParallelFinder finder(PlantedCollection::Passage, variants ? &m_variants : nullptr);
    int reported = 0;
    // The callback counts parallels as they are reported; the total must equal the final list, so
    // none is reported twice or left out.
    const ParallelOutcome outcome = findParallels(finder, location, indexed ? &registry : nullptr, nullptr,
                                                  [&](const std::vector<Parallel> &p) { reported += int(p.size()); });
    QCOMPARE(outcome.end, ParallelEnd::Found);
    QCOMPARE(reported, int(outcome.parallels.size()));
    // Every copy at its place, nothing else.
    QStringList expected, listed;
    for (const PlantedCollection::Planted &p : m_planted)
        expected << u"%1 %2 %3"_s.arg(p.htm).arg(p.start).arg(withoutTrailingSigns(p.copy));
    for (const Parallel &p : outcome.parallels)
        listed << u"%1 %2 %3"_s.arg(p.htm).arg(p.start).arg(p.text);
    // Both lists are sorted because the outcome is ordered by score, not by page.
    expected.sort();
    listed.sort();
    QCOMPARE(listed, expected);
    // Highest score first; the exact copies flagged (punctuation aside);
    // the variant copy alike throughout only with the table.
    for (std::size_t i = 1; i < outcome.parallels.size(); ++i)
        QVERIFY2(outcome.parallels[i - 1].score >= outcome.parallels[i].score, qPrintable(linesText(outcome.parallels)));
    for (const Parallel &p : outcome.parallels) {
        // The source, both copies in twice.htm and the copy differing only in punctuation are
        // exact; every other edit is not.
        QCOMPARE(p.exact, p.htm == u"source.htm"_s || p.htm == u"twice.htm"_s || p.htm == u"punctuation.htm"_s);
        if (p.htm == u"variant.htm"_s)
            QCOMPARE(p.identity == 100, variants);
    }
}

void TestParallels::unusablePassagesAndCancel()
{
    const DatabaseLocation location{m_root.filePath(u"jst.mdb"_s), m_root.filePath(u"tmp"_s)};
    // An empty text, one counted character between punctuation, and spaces alone are each too
    // short to search for.
    for (const QString &passage : {QString(), u"，太。"_s, u"  "_s})
        QCOMPARE(findParallels(ParallelFinder(passage, nullptr), location, nullptr, nullptr).end, ParallelEnd::TooShort);
    // 1001 counted characters is refused as too long.
    QCOMPARE(findParallels(ParallelFinder(QString(1001, u'甲'), nullptr), location, nullptr, nullptr).end,
             ParallelEnd::TooLong);
    SearchCancel cancel;
    // The flag is set before the call, so the search ends as cancelled without listing anything.
    cancel.cancel();
    QCOMPARE(findParallels(ParallelFinder(PlantedCollection::Passage, nullptr), location, nullptr, cancel.flag()).end,
             ParallelEnd::Cancelled);
    // A database file that does not exist fails, and the failure carries a description.
    const ParallelOutcome missing = findParallels(ParallelFinder(PlantedCollection::Passage, nullptr),
                                                  DatabaseLocation{m_root.filePath(u"none.mdb"_s), location.tmpFolder},
                                                  nullptr, nullptr);
    QCOMPARE(missing.end, ParallelEnd::Failed);
    QVERIFY(!missing.failure.description.isEmpty());
}

QTEST_GUILESS_MAIN(TestParallels)
#include "test_parallels.moc"
