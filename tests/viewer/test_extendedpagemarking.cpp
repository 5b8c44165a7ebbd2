// An extended query's marks in a record page: judged on the page's text,
// only the occurrences that take part are wrapped, markup counts as no
// character between and no term matches inside it.
#include "big5testing.h"
#include "extendedmatcher.h"
#include "extendedpagemarking.h"
#include "extendedqueryparser.h"
#include "pagemarker.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The query is parsed and compiled. If either step fails, the text "(not read)" is returned, so a
// query that cannot be read shows up as a plain mismatch in the comparison. The page goes through
// Big5 bytes in both directions, and marks, when given, receives what markPageExtended reports.
QString marked(const QString &query, const QString &page, QList<PageMark> *marks = nullptr)
{
    const ParsedExtendedQuery parsed = parseExtendedQuery(query);
    auto matcher = ExtendedMatcher::compile(parsed.query);
    if (!parsed.ok() || !matcher.ok())
        return u"(not read)"_s;
    return fromBig5(markPageExtended(big5(page), matcher.value(), marks));
}

// Builds the wrapper the marker inserts, so that expected pages read as text plus marks.
QString red(const QString &text) { return u"<font color=red>"_s + text + u"</font>"_s; }
}

class TestExtendedPageMarking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marksOnlyWhatTakesPart_data();
    void marksOnlyWhatTakesPart();
    void marksKnowTheirTerms();
};

void TestExtendedPageMarking::marksOnlyWhatTakesPart_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("expected");
    // 桂枝 occurs five times, but only the last one lies within two characters of 芍藥. Only that pair
    // is wrapped.
    QTest::newRow("five times, one pair: two marks")
        << u"桂枝 NEAR/2 芍藥"_s << u"<p>桂枝甲桂枝乙丙丁戊己桂枝庚辛壬癸桂枝子丑寅卯辰桂枝芍藥</p>"_s
        << u"<p>桂枝甲桂枝乙丙丁戊己桂枝庚辛壬癸桂枝子丑寅卯辰"_s + red(u"桂枝"_s) + red(u"芍藥"_s) + u"</p>"_s;
    QTest::newRow("tags between count nothing")
        << u"桂枝 NEAR/2 芍藥"_s << u"<p>桂枝<b>三</b>兩，<i>芍藥</i></p>"_s
        << u"<p>"_s + red(u"桂枝"_s) + u"<b>三</b>兩，<i>"_s + red(u"芍藥"_s) + u"</i></p>"_s;
    // "font" appears only as the tag name, so NEAR/0 finds no font in the text and the page stays
    // as it was.
    QTest::newRow("no term inside a tag") << u"font NEAR/0 桂"_s << u"<font>桂</font>"_s << u"<font>桂</font>"_s;
    // The query holds only when 芍藥 is absent. This page has 芍藥, so nothing is marked, not even the
    // 桂枝 that is present.
    QTest::newRow("not holding on the page: no mark") << u"桂枝 !芍藥"_s << u"<p>桂枝芍藥</p>"_s << u"<p>桂枝芍藥</p>"_s;
    QTest::newRow("exclusion") << u"甘草-炙甘草"_s << u"<p>炙甘草、甘草</p>"_s
                               << u"<p>炙甘草、"_s + red(u"甘草"_s) + u"</p>"_s;
    // The single character 枝 lies inside the 桂枝 unit, so its wrapper sits inside the outer
    // wrapper.
    QTest::newRow("one unit inside another nests") << u"桂枝 枝"_s << u"<p>桂枝</p>"_s
                                                   << u"<p><font color=red>桂"_s + red(u"枝"_s) + u"</font></p>"_s;
}

void TestExtendedPageMarking::marksOnlyWhatTakesPart()
{
    QFETCH(QString, query);
    QFETCH(QString, page);
    QFETCH(QString, expected);
    QCOMPARE(marked(query, page), expected);
}

void TestExtendedPageMarking::marksKnowTheirTerms()
{
    QList<PageMark> marks;
    // Term indices count every alternative in query order: 桂枝 is 0, 肉桂 is 1 and 芍藥 is 2.
    marked(u"桂枝|肉桂 NEAR/3 芍藥"_s, u"<p>肉桂二兩芍藥</p>"_s, &marks);
    QCOMPARE(marks.size(), 2);
    QCOMPARE(marks[0].term, 1); // 肉桂, the second term of the query
    QCOMPARE(marks[1].term, 2);
}

QTEST_GUILESS_MAIN(TestExtendedPageMarking)
#include "test_extendedpagemarking.moc"
