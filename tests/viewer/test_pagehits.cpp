// The marks the page marker reports and the page's hits made from them.
#include "big5testing.h"
#include "pagehits.h"
#include "pagemarker.h"
#include "translation.h"
#include "variantmarking.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestPageHits : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportsEveryMark_data();
    void reportsEveryMark();
    void reportsVariantMarksForTheQueryTerm();
    void stepsAndWraps();
    void keepsOnlyTheShownHits();
    void countTexts_data();
    void countTexts();
    void findsTheHitOfAnOccurrence_data();
    void findsTheHitOfAnOccurrence();
    void countTextsInTheReadersLanguage();
};

namespace {
// A mark as "term/o|n/nested/ordinal/text": o outermost, n nested.
QString describe(const PageMark &m)
{
    // nested is the count of marks inside this one. fontOrdinal is the mark's position among the
    // font start tags of the marked page.
    return u"%1/%2/%3/%4/%5"_s.arg(m.term).arg(m.outermost ? u"o"_s : u"n"_s).arg(m.nested).arg(m.fontOrdinal).arg(m.text);
}

QStringList describeAll(const QList<PageMark> &marks)
{
    QStringList out;
    for (const PageMark &m : marks)
        out.append(describe(m));
    return out;
}

// Marks are collected through markPage's optional out list, with the page written as Big5.
QList<PageMark> marksOf(const QString &page, const QStringList &terms)
{
    QList<PageMark> marks;
    markPage(big5(page), terms, &marks);
    return marks;
}
}

void TestPageHits::reportsEveryMark_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QStringList>("marks");
    // The ordinals 0, 1 and 2 count the marks' own font tags in the page.
    QTest::newRow("two terms in page order") << u"<p>發熱而頭痛，頭痛甚</p>"_s << QStringList{u"發熱"_s, u"頭痛"_s}
                                           << QStringList{u"0/o/0/0/發熱"_s, u"1/o/0/1/頭痛"_s, u"1/o/0/2/頭痛"_s};
    // The outer mark has one nested mark. The inner mark is not outermost and has nothing nested
    // in it.
    QTest::newRow("later term inside an earlier mark")
        << u"而頭痛，"_s << QStringList{u"頭痛"_s, u"頭"_s} << QStringList{u"0/o/1/0/頭痛"_s, u"1/n/0/1/頭"_s};
    QTest::newRow("later term at the end of an earlier mark")
        << u"頭痛"_s << QStringList{u"頭痛"_s, u"痛"_s} << QStringList{u"0/o/1/0/頭痛"_s, u"1/n/0/1/痛"_s};
    // When a term is given twice, the second mark sits inside the first.
    QTest::newRow("term given twice: the first holds the second")
        << u"發熱"_s << QStringList{u"發熱"_s, u"發熱"_s} << QStringList{u"0/o/1/0/發熱"_s, u"1/n/0/1/發熱"_s};
    // The ordinal counts every font start tag in the marked page, including the page's own, so the
    // marks take 1, 3 and 4. The page's red font is 0, FONT size=2 is 2, and fontx is not counted.
    QTest::newRow("the page's own red text and fonts count in the ordinal")
        << u"<font color=red>發熱</font><FONT size=2>x</FONT>發熱<fontx>發熱"_s << QStringList{u"發熱"_s}
        << QStringList{u"0/o/0/1/發熱"_s, u"0/o/0/3/發熱"_s, u"0/o/0/4/發熱"_s};
    QTest::newRow("font in a comment or a script is no tag")
        << u"<!-- <font> --><script><font></script>發熱"_s << QStringList{u"發熱"_s} << QStringList{u"0/o/0/0/發熱"_s};
    // The empty term is skipped and the absent term marks nothing. 熱 keeps its index of 2.
    QTest::newRow("empty and absent terms") << u"發熱"_s << QStringList{u""_s, u"頭痛"_s, u"熱"_s}
                                          << QStringList{u"2/o/0/0/熱"_s};
    QTest::newRow("no terms") << u"發熱"_s << QStringList{} << QStringList{};
}

void TestPageHits::reportsEveryMark()
{
    QFETCH(QString, page);
    QFETCH(QStringList, terms);
    QFETCH(QStringList, marks);
    QList<PageMark> reported;
    const QByteArray bytes = big5(page);
    // Reporting does not change a byte of the written page.
    QCOMPARE(markPage(bytes, terms, &reported), markPage(bytes, terms));
    QCOMPARE(describeAll(reported), marks);
}

void TestPageHits::reportsVariantMarksForTheQueryTerm()
{
    // A table of one group: 黃 and 黄 stand for each other.
    const VariantTable table = VariantTable::fromTexts({u"黃黄\n"_s});
    const QStringList terms{u"黄耆"_s};
    QList<PageMark> marks;
    const QByteArray page = big5(u"黃耆三兩，黃耆"_s);
    QCOMPARE(markPageVariants(page, terms, table, &marks), markPageVariants(page, terms, table));
    // The page holds 黃耆 and the query holds 黄耆. Both occurrences are marked and reported with term
    // 0.
    QCOMPARE(describeAll(marks), (QStringList{u"0/o/0/0/黃耆"_s, u"0/o/0/1/黃耆"_s}));
    PageHits hits;
    hits.reset(marks, terms);
    // The count is shown under the query's form, not under the form printed on the page.
    QCOMPARE(hits.termCountsText(), u"黄耆 2"_s); // counted for the query's term
}

void TestPageHits::stepsAndWraps()
{
    PageHits hits;
    const QStringList terms{u"頭痛"_s, u"頭"_s};
    hits.reset(marksOf(u"頭痛頭頭痛"_s, terms), terms);
    QCOMPARE(hits.count(), 3); // the nested 頭 inside each 頭痛 is part of its hit
    // Before any step, no hit is current.
    QCOMPARE(hits.current(), -1);
    QList<int> forward;
    for (int i = 0; i < 4; ++i)
        forward.append(hits.next());
    // After the last hit, index 2, next wraps around to 0.
    QCOMPARE(forward, (QList<int>{0, 1, 2, 0}));
    QCOMPARE(hits.previous(), 2);
    QCOMPARE(hits.previous(), 1);
    // An index past the end leaves the current hit as it was.
    hits.setCurrent(7);
    QCOMPARE(hits.current(), 1);
    hits.reset(marksOf(u"頭痛"_s, terms), terms);
    QCOMPARE(hits.previous(), 0); // the first step back from the top: the last hit
    hits.reset({}, terms);
    // With no hits, both steps return -1.
    QCOMPARE(hits.next(), -1);
    QCOMPARE(hits.previous(), -1);
}

// Hits the view could not find or that are hidden leave the count, the
// steps and the occurrences; the current hit follows its own mark.
void TestPageHits::keepsOnlyTheShownHits()
{
    PageHits hits;
    const QStringList terms{u"頭痛"_s, u"頭"_s};
    hits.reset(marksOf(u"頭痛頭頭痛頭痛"_s, terms), terms); // 頭痛 · 頭 · 頭痛 · 頭痛
    QCOMPARE(hits.count(), 4);
    hits.setCurrent(2);
    // keepOnly takes hit indices. 7 and -1 lie outside the list and the repeated 2 counts once, so
    // hits 0 and 2 remain. The current hit 2 becomes index 1.
    hits.keepOnly({0, 2, 7, -1, 2});
    QCOMPARE(hits.count(), 2);
    QCOMPARE(hits.current(), 1);
    QCOMPARE(hits.countText(), u"第 2／2 處"_s);
    // 頭 reads 0 because its only outermost hit was dropped. The 頭 nested in the kept hits counts
    // for 頭痛.
    QCOMPARE(hits.termCountsText(), u"頭痛 2 · 頭 0"_s);
    QCOMPARE(hits.hitOfOccurrence(u"頭"_s, 1), 1); // the nested 頭 of the second kept hit
    // Only two 頭痛 marks remain, so occurrence 5 falls back to the last one, hit 1.
    QCOMPARE(hits.hitOfOccurrence(u"頭痛"_s, 5), 1);
    QCOMPARE(hits.next(), 0);
    // keepOnly works on the list as it stands now. Keeping only index 1 drops hit 0, which next
    // had just made current.
    hits.keepOnly({1});
    QCOMPARE(hits.current(), -1); // the current hit went
    QCOMPARE(hits.countText(), u"共 1 處"_s);
    // An empty list keeps no hits.
    hits.keepOnly({});
    QCOMPARE(hits.count(), 0);
    QCOMPARE(hits.next(), -1);
}

void TestPageHits::countTexts_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("count");
    QTest::addColumn<QString>("perTerm");
    const QStringList two{u"發熱"_s, u"頭痛"_s};
    // Before the first step the text gives the total. After steps it gives the current hit counted
    // from 1, out of the total.
    QTest::newRow("before the first F3") << u"發熱而頭痛，頭痛甚"_s << two << 0 << u"共 3 處"_s << u"發熱 1 · 頭痛 2"_s;
    QTest::newRow("after two") << u"發熱而頭痛，頭痛甚"_s << two << 2 << u"第 2／3 處"_s << u"發熱 1 · 頭痛 2"_s;
    QTest::newRow("a term the page lacks reads 0") << u"發熱"_s << two << 1 << u"第 1／1 處"_s << u"發熱 1 · 頭痛 0"_s;
    QTest::newRow("nested marks count for the outer term")
        << u"頭痛頭"_s << QStringList{u"頭痛"_s, u"頭"_s} << 0 << u"共 2 處"_s << u"頭痛 1 · 頭 1"_s;
    // Repeated terms and empty terms collapse into one entry.
    QTest::newRow("a term given twice is one term")
        << u"發熱"_s << QStringList{u"發熱"_s, u""_s, u"發熱"_s} << 0 << u"共 1 處"_s << u"發熱 1"_s;
    // With no hits, both texts are empty.
    QTest::newRow("no hit: nothing") << u"惡寒"_s << two << 1 << QString() << QString();
}

void TestPageHits::countTexts()
{
    QFETCH(QString, page);
    QFETCH(QStringList, terms);
    QFETCH(int, steps);
    PageHits hits;
    hits.reset(marksOf(page, terms), terms);
    for (int i = 0; i < steps; ++i)
        hits.next();
    QTEST(hits.countText(), "count");
    QTEST(hits.termCountsText(), "perTerm");
}

void TestPageHits::findsTheHitOfAnOccurrence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sameHit");
    QTest::addColumn<int>("hit");
    // Hits: 0 桂枝湯 (holds 桂枝), 1 桂枝, 2 麻黃, 3 桂枝.
    QTest::newRow("first of its text, inside a longer term's hit") << u"桂枝"_s << 0 << 0;
    // Counted from 0 among the marks of 桂枝: the nested one in hit 0, then hit 1, then hit 3.
    // Occurrence 2 is therefore hit 3.
    QTest::newRow("third of its text") << u"桂枝"_s << 2 << 3;
    QTest::newRow("another term") << u"麻黃"_s << 0 << 2;
    QTest::newRow("fewer marks of that text: the last") << u"麻黃"_s << 5 << 2;
    QTest::newRow("no mark of that text") << u"芍藥"_s << 0 << -1;
}

void TestPageHits::findsTheHitOfAnOccurrence()
{
    QFETCH(QString, text);
    QFETCH(int, sameHit);
    const QStringList terms{u"桂枝湯"_s, u"桂枝"_s, u"麻黃"_s};
    PageHits hits;
    hits.reset(marksOf(u"桂枝湯，桂枝、麻黃、桂枝"_s, terms), terms);
    QTEST(hits.hitOfOccurrence(text, sameHit), "hit");
}

void TestPageHits::countTextsInTheReadersLanguage()
{
    const QStringList terms{u"發熱"_s};
    PageHits hits;
    hits.reset(marksOf(u"發熱，發熱"_s, terms), terms);
    // The count text follows whichever translation is installed when it is read, not the one
    // installed at reset.
    QVERIFY(Translation::install(QLocale(QLocale::English, QLocale::UnitedStates)));
    QCOMPARE(hits.countText(), u"hits: 2"_s);
    hits.next();
    QCOMPARE(hits.countText(), u"hit 1 of 2"_s);
    QVERIFY(Translation::install(QLocale(QLocale::Chinese, QLocale::Taiwan)));
    QCOMPARE(hits.countText(), u"第 1／2 處"_s);
}

QTEST_GUILESS_MAIN(TestPageHits)
#include "test_pagehits.moc"
