// How a parallel is shown: the two-line alignment (each kind of column
// drawn apart, text escaped) and the found span marked on the record's
// Big5 page (punctuation and markup passed over, the right occurrence, one
// mark per run of text between tags).
#include "../viewer/big5testing.h"
#include "alignmentview.h"
#include "countedtext.h"
#include "parallelpagemarking.h"
#include "parallelsexport.h"
#include "varianttable.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Counts both texts, pairs the passage's characters with the optional variant table, and aligns
// them against the whole of the content (positions 0 to its length). The last two arguments run
// from minus the passage length to the content length.
Alignment aligned(const QString &passage, const QString &content, const VariantTable *variants = nullptr)
{
    const PassageCharacters characters(countedText(passage), variants);
    const std::u32string text = countedText(content).chars;
    return alignBanded(characters, text, 0, int(text.size()), -characters.size(), int(text.size()));
}
}

class TestParallelView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void alignmentLines();
    void pageMarking_data();
    void pageMarking();
    void exportTable();
};

void TestParallelView::alignmentLines()
{
    const VariantTable table = VariantTable::fromTexts({u"黄黃"_s});
    // Variant, equal, substituted, inserted (two), deleted.
    const Alignment a = aligned(u"黄帝問岐伯曰余聞"_s, u"黃帝問於岐伯<曰>余聞"_s, &table);
    // On the plain form, the character the content adds (於) stands opposite an ideographic space
    // U+3000 on the passage line. The content's markup around 曰 does not show on either line.
    QCOMPARE(alignmentPlain(a), u"黄帝問\u3000岐伯曰余聞\n黃帝問於岐伯曰余聞"_s);
    const QString html = alignmentHtml(a);
    // The passage's 黄 and the content's 黃 are one class in the table, so each is coloured as a
    // variant rather than as a substitution.
    QVERIFY2(html.contains(u"<span style=\"color:#1f5fbf\">黄</span>"_s), qPrintable(html));
    QVERIFY(html.contains(u"<span style=\"color:#1f5fbf\">黃</span>"_s));
    QVERIFY(html.contains(u"<span style=\"color:#2e7d32;text-decoration:underline\">於</span>"_s));
    // Only three characters differ here: the two variant glyphs and the one insertion. Equal
    // characters must come out as bare text, with no span of their own.
    QCOMPARE(html.count(u"<span"_s), 3);
    // A deletion struck on the upper line, a substitution red on both.
    const Alignment b = aligned(u"太陽病發熱惡寒"_s, u"太陽病熱惡風寒"_s);
    const QString bHtml = alignmentHtml(b);
    // 發 is in the passage but not the content, so it is the deleted character, struck through on
    // the upper line.
    QVERIFY2(bHtml.contains(u"<span style=\"color:#b35900;text-decoration:line-through\">發</span>"_s), qPrintable(bHtml));
}

void TestParallelView::pageMarking_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("found");
    // How many earlier occurrences of the found text to pass over before marking one.
    QTest::addColumn<int>("sameBefore");
    QTest::addColumn<QString>("marked");

    const QString open = u"<font color=red>"_s, close = u"</font>"_s;
    // The found text carries no punctuation, but the mark runs from its first to its last
    // character on the page. It takes in the comma inside and leaves the 。 before and after
    // unmarked.
    QTest::newRow("punctuation as printed") << u"<p>序。太陽病，發熱。</p>"_s << u"太陽病發熱"_s << 0
                                            << u"<p>序。"_s + open + u"太陽病，發熱"_s + close + u"。</p>"_s;
    // The found text's line break (CRLF) is passed over like punctuation. The page's <br> splits
    // the run, so two font tags are opened, one on each side of it.
    QTest::newRow("across a line break tag") << u"<p>太陽病，<br>發熱。</p>"_s << u"太陽病，\r\n發熱"_s << 0
                                             << u"<p>"_s + open + u"太陽病，"_s + close + u"<br>"_s + open + u"發熱"_s
                                                    + close + u"。</p>"_s;
    // sameBefore 1 skips the first 發熱 and marks the second.
    QTest::newRow("the second occurrence") << u"發熱。發熱。"_s << u"發熱"_s << 1
                                           << u"發熱。"_s + open + u"發熱"_s + close + u"。"_s;
    // Five are asked for but the page holds two, so the last occurrence is marked.
    QTest::newRow("more asked than the page has: the last") << u"發熱。發熱。"_s << u"發熱"_s << 5
                                                            << u"發熱。"_s + open + u"發熱"_s + close + u"。"_s;
    // With no occurrence, the page comes back unchanged and unmarked.
    QTest::newRow("not on the page") << u"<p>惡寒</p>"_s << u"發熱"_s << 0 << u"<p>惡寒</p>"_s;
}

void TestParallelView::pageMarking()
{
    QFETCH(QString, page);
    QFETCH(QString, found);
    QFETCH(int, sameBefore);
    QFETCH(QString, marked);
    QList<PageMark> marks;
    // The page is handed over as Big5 bytes and the result is decoded back from Big5, so the
    // comparison is made on text.
    const QByteArray out = markPageParallel(big5(page), found, sameBefore, &marks);
    QCOMPARE(fromBig5(out), marked);
}

void TestParallelView::exportTable()
{
    Parallel p;
    p.subject = u"=桂枝湯"_s;
    p.htm = u"a.htm"_s;
    p.start = 3;
    p.length = 4;
    p.identity = 75;
    p.score = 5;
    p.text = u"然後\n發汗"_s;
    p.alignment = aligned(u"然后發汗"_s, u"然後發汗"_s);
    // Only row 0 is exported, in TSV, with the field names as the first line.
    const QString tsv = QString::fromUtf8(parallelsText({p}, {0}, ConcordanceFormat::Tsv, ConcordanceHeader::FieldNames));
    // The subject begins with "=", so it gets a leading apostrophe. The newline in the text
    // becomes a space. exact is 0 because the passage has 后 where the found text has 後. The last
    // two columns are the aligned passage and found text.
    QCOMPARE(tsv, u"title\tpage\tstart\tlength\tidentity\tscore\texact\ttext\tpassage\tfound\n"
                  "'=桂枝湯\ta.htm\t3\t4\t75\t5\t0\t然後 發汗\t然后發汗\t然後發汗\n"_s);
}

QTEST_GUILESS_MAIN(TestParallelView)
#include "test_parallelview.moc"
