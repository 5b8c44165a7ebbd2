// The page marker: which occurrences get marked, how marks nest, where marks
// may never go (markup), and that the page's own bytes come through untouched.

#include "big5table.h"
#include "big5testing.h"
#include "pagemarker.h"
#include "pagetext.h"

#include <QTest>

using namespace Qt::StringLiterals;

// TermSpan is used as a test data column, so it needs a metatype.
Q_DECLARE_METATYPE(TermSpan)

class TestPageMarker : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marks_data();
    void marks();
    void marksWhatWildcardsMatched_data();
    void marksWhatWildcardsMatched();
    void marksGivenSpans_data();
    void marksGivenSpans();
    void splitsBig5Characters_data();
    void splitsBig5Characters();
    void decodesEachCodeOnce();
    void keepsDoublyCodedCharacterBytes();
    void termNeverMatchesAcrossCharacterBoundary();
    void termsBeyondSixteenBitCountAreApplied();
};

// A page and its expected marking, both written as Unicode and compared as
// code page 950 bytes.
static void addCase(const char *name, const QString &page, const QStringList &terms, const QString &expected)
{
    QTest::newRow(name) << big5(page) << terms << big5(expected);
}

void TestPageMarker::marks_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QByteArray>("expected");

    // The same page serves several rows.
    const QString worked = u"<p>發熱而頭痛，頭痛甚</p>"_s;
    addCase("worked example", worked, { u"發熱"_s, u"頭痛"_s },
            u"<p><font color=red>發熱</font>而<font color=red>頭痛</font>，<font color=red>頭痛</font>甚</p>"_s);
    addCase("term inside an earlier term is marked again inside it", worked, { u"頭痛"_s, u"頭"_s },
            u"<p>發熱而<font color=red><font color=red>頭</font>痛</font>，"
            u"<font color=red><font color=red>頭</font>痛</font>甚</p>"_s);
    addCase("no terms leave the page as it is", worked, {}, worked);
    // Empty terms are skipped; the remaining terms mark as in the worked example.
    addCase("empty terms change nothing", worked, { u"發熱"_s, QString(), u"頭痛"_s, QString() },
            u"<p><font color=red>發熱</font>而<font color=red>頭痛</font>，<font color=red>頭痛</font>甚</p>"_s);
    addCase("a term given twice is wrapped twice", u"頭痛甚"_s, { u"頭痛"_s, u"頭痛"_s },
            u"<font color=red><font color=red>頭痛</font></font>甚"_s);
    addCase("later term at the start of an earlier occurrence", u"發熱"_s, { u"發熱"_s, u"發"_s },
            u"<font color=red><font color=red>發</font>熱</font>"_s);
    addCase("later term at the end of an earlier occurrence", u"發熱"_s, { u"發熱"_s, u"熱"_s },
            u"<font color=red>發<font color=red>熱</font></font>"_s);
    // 熱 is already inside the first mark, and a later term's match never crosses a mark's edge, so
    // 熱頭 is not found.
    addCase("a match never spans an inserted mark", u"發熱頭"_s, { u"發熱"_s, u"熱頭"_s },
            u"<font color=red>發熱</font>頭"_s);
    addCase("adjacent occurrences", u"頭痛頭痛"_s, { u"頭痛"_s },
            u"<font color=red>頭痛</font><font color=red>頭痛</font>"_s);
    // Matching goes left to right without overlap: in aaa, aa takes the first two characters and
    // the third is left alone.
    addCase("occurrences do not overlap", u"aaa"_s, { u"aa"_s }, u"<font color=red>aa</font>a"_s);
    addCase("comparison is case-sensitive", u"abc ABC"_s, { u"ABC"_s }, u"abc <font color=red>ABC</font>"_s);

    // Terms that occur only in the page's tags or in the inserted wrappers never match.
    addCase("mark-up words leave the marks intact", u"<p>發熱</p>"_s,
            { u"發熱"_s, u"font"_s, u"red"_s, u"color"_s, u"="_s, u"/"_s, u"body"_s, u"p"_s },
            u"<p><font color=red>發熱</font></p>"_s);
    // The red in the text is marked, but the red inside inserted wrappers is never matched again.
    addCase("a term marked before the marks exist", u"<p>red 發熱</p>"_s, { u"red"_s, u"發熱"_s },
            u"<p><font color=red>red</font> <font color=red>發熱</font></p>"_s);
    addCase("tag names and attributes are not text", u"<body title=\"發熱\" class=body>body 發熱</body>"_s,
            { u"body"_s, u"發熱"_s },
            u"<body title=\"發熱\" class=body><font color=red>body</font> <font color=red>發熱</font></body>"_s);
    addCase("unquoted attribute value", u"<img alt=發熱>發熱"_s, { u"發熱"_s }, u"<img alt=發熱><font color=red>發熱</font>"_s);
    addCase("'>' inside a quoted attribute", u"<a title='a>發熱'>發熱</a>"_s, { u"發熱"_s },
            u"<a title='a>發熱'><font color=red>發熱</font></a>"_s);
    // A comment runs up to -->, even when -- appears inside it.
    addCase("comment", u"<!-- 發熱 -- 發熱 -->發熱"_s, { u"發熱"_s }, u"<!-- 發熱 -- 發熱 --><font color=red>發熱</font>"_s);
    addCase("empty comment ends at once", u"<!-->發熱"_s, { u"發熱"_s }, u"<!--><font color=red>發熱</font>"_s);
    addCase("unclosed comment runs to the end", u"發熱<!-- 發熱"_s, { u"發熱"_s }, u"<font color=red>發熱</font><!-- 發熱"_s);
    addCase("doctype", u"<!DOCTYPE html>html"_s, { u"html"_s }, u"<!DOCTYPE html><font color=red>html</font>"_s);
    // Script content is skipped until its end tag, whatever the case of the tag's name. So the a
    // inside the script is not marked.
    addCase("script content", u"<SCRIPT type=\"text/javascript\">var a = \"發熱\"; if (a<b) x();</Script>發熱"_s,
            { u"發熱"_s, u"a"_s }, u"<SCRIPT type=\"text/javascript\">var a = \"發熱\"; if (a<b) x();</Script><font color=red>發熱</font>"_s);
    addCase("style content", u"<style>p.發熱 { color: red }</style><p>red</p>"_s, { u"red"_s, u"發熱"_s },
            u"<style>p.發熱 { color: red }</style><p><font color=red>red</font></p>"_s);
    addCase("title content", u"<title>發熱</title><h1>發熱</h1>"_s, { u"發熱"_s },
            u"<title>發熱</title><h1><font color=red>發熱</font></h1>"_s);
    // Each raw-text element, in either case, hides its content, including a red font the page
    // itself holds there.
    for (const char16_t *name : { u"xmp", u"iframe", u"noembed", u"noframes", u"noscript", u"XMP" }) {
        const QString element = QString::fromUtf16(name);
        const QString page = u"<%1>發熱 <font color=red>發熱</font></%1>發熱"_s.arg(element);
        addCase(qPrintable(u"raw text of "_s + element), page, { u"發熱"_s },
                u"<%1>發熱 <font color=red>發熱</font></%1><font color=red>發熱</font>"_s.arg(element));
    }
    // After plaintext everything is raw to the end of the page, even past a plaintext end tag.
    addCase("plaintext runs to the page end, past its end tag", u"發熱<plaintext>發熱</plaintext>發熱"_s, { u"發熱"_s },
            u"<font color=red>發熱</font><plaintext>發熱</plaintext>發熱"_s);
    addCase("an element name that only begins like script", u"<scripture>發熱</scripture>"_s, { u"發熱"_s },
            u"<scripture><font color=red>發熱</font></scripture>"_s);
    addCase("a match never spans a tag", u"發<b>熱</b>"_s, { u"發熱"_s }, u"發<b>熱</b>"_s);

    // A numeric reference is not read as the character it names, so only the literal 一 matches.
    addCase("numeric references are not decoded", u"&#x4E00;&#19968;一"_s, { u"一"_s },
            u"&#x4E00;&#19968;<font color=red>一</font>"_s);
    // Marks never go inside a reference, even one with no closing semicolon such as &nbsp. Text
    // right after a reference can still match.
    addCase("no mark inside a reference", u"&amp;amp &#x4E00;4E00 &nbsp"_s, { u"amp"_s, u"4E00"_s, u"nbsp"_s, u"#"_s },
            u"&amp;<font color=red>amp</font> &#x4E00;<font color=red>4E00</font> &nbsp"_s);
    addCase("a match never spans a reference", u"發&amp;熱"_s, { u"發&熱"_s, u"&"_s }, u"發&amp;熱"_s);
    // An ampersand that starts no reference is ordinary text.
    addCase("a lone ampersand is text", u"R & D"_s, { u"&"_s }, u"R <font color=red>&</font> D"_s);
    // A lone '<' that starts no tag is text, and so is a lone '>'.
    addCase("a lone '<' is text", u"1 < 2 發熱 > 0"_s, { u"<"_s, u"發熱"_s },
            u"1 <font color=red><</font> 2 <font color=red>發熱</font> > 0"_s);
    addCase("'<' at the page end", u"發熱<"_s, { u"發熱"_s }, u"<font color=red>發熱</font><"_s);
    // Terms given in a list are matched as given, so a tab stays part of the term.
    addCase("whitespace other than blanks belongs to the term", u"發熱\t頭痛"_s, { u"發熱\t頭痛"_s },
            u"<font color=red>發熱\t頭痛</font>"_s);
    // Terms holding characters that code page 950 cannot encode match nothing, and U+FFFD counts
    // among them.
    addCase("a term beyond the code page matches nothing", u"發熱"_s, { u"\U00020000"_s, u"\uFFFD"_s }, u"發熱"_s);

    // The explicit lengths 5 and 51 make QByteArray keep the embedded NUL bytes.
    QTest::newRow("NUL bytes are kept") << QByteArray("a\0b\0a", 5) << QStringList { u"a"_s }
                                        << QByteArray("<font color=red>a</font>\0b\0<font color=red>a</font>", 51);
    // A lead byte followed by a byte that cannot be a trail stands alone, and the next byte can
    // still be matched.
    QTest::newRow("a lone lead byte is a character of its own")
        << QByteArray("\xA4" "1") << QStringList { u"1"_s } << QByteArray("\xA4<font color=red>1</font>");
    // An unmapped pair is not read as U+FFFD when matching.
    QTest::newRow("an unmapped pair matches not even U+FFFD")
        << QByteArray("\xA3\xC0" "x") << QStringList { u"\uFFFD"_s, u"x"_s }
        << QByteArray("\xA3\xC0<font color=red>x</font>");
}

void TestPageMarker::marks()
{
    QFETCH(QByteArray, page);
    QFETCH(QStringList, terms);
    QFETCH(QByteArray, expected);
    const QByteArray marked = markPage(page, terms);
    // The first comparison shows readable text when it fails; the second checks the exact bytes.
    QCOMPARE(fromBig5(marked), fromBig5(expected)); // readable on failure
    QCOMPARE(marked, expected);
}

void TestPageMarker::marksWhatWildcardsMatched_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QByteArray>("expected");

    const QString page = u"<p>桂枝加芍藥湯，桂枝湯，桂枝芍藥</p>"_s;
    addCase("'_' marks the one character it stood for", page, { u"桂枝_芍藥"_s },
            u"<p><font color=red>桂枝加芍藥</font>湯，桂枝湯，桂枝芍藥</p>"_s);
    // The run starts at the first 桂枝 and ends at the first 芍藥 after it, leaving the later lone 芍藥
    // unmarked.
    addCase("'%' marks the shortest run, leftmost first", u"桂枝桂枝加芍藥，芍藥"_s, { u"桂枝%芍藥"_s },
            u"<font color=red>桂枝桂枝加芍藥</font>，芍藥"_s);
    addCase("leading and trailing '%' add nothing", page, { u"%桂枝_芍藥%"_s },
            u"<p><font color=red>桂枝加芍藥</font>湯，桂枝湯，桂枝芍藥</p>"_s);
    addCase("sets and negated sets", u"肉桂 桂枝 官桂"_s, { u"[肉官]桂"_s, u"[!肉官]枝"_s },
            u"<font color=red>肉桂</font> <font color=red>桂枝</font> <font color=red>官桂</font>"_s);
    // Wildcard terms compare letters without regard to case, unlike the literal terms in
    // marks_data.
    addCase("letters compare as the search compares them", u"ABC abc"_s, { u"a_c"_s },
            u"<font color=red>ABC</font> <font color=red>abc</font>"_s);
    addCase("'%' never runs across a tag", u"桂枝<br>芍藥 桂枝芍藥"_s, { u"桂枝%芍藥"_s },
            u"桂枝<br>芍藥 <font color=red>桂枝芍藥</font>"_s);
    addCase("never inside tags, comments, scripts or styles",
            u"<a title=\"桂枝x芍藥\"><!--桂枝x芍藥--><script>桂枝x芍藥</script><style>桂枝x芍藥</style>桂枝x芍藥</a>"_s,
            { u"桂枝_芍藥"_s },
            u"<a title=\"桂枝x芍藥\"><!--桂枝x芍藥--><script>桂枝x芍藥</script><style>桂枝x芍藥</style>"
            u"<font color=red>桂枝x芍藥</font></a>"_s);
    addCase("a literal term and a wildcard term together", u"桂枝加芍藥，芍藥甘草"_s, { u"甘草"_s, u"桂枝_芍藥"_s },
            u"<font color=red>桂枝加芍藥</font>，芍藥<font color=red>甘草</font>"_s);
    // A wildcard match that would hold the earlier mark of 加 is dropped. The next row shows the
    // reverse order nesting.
    addCase("a wildcard match that would hold an earlier mark is not marked", u"桂枝加芍藥"_s,
            { u"加"_s, u"桂枝_芍藥"_s }, u"桂枝<font color=red>加</font>芍藥"_s);
    addCase("an earlier wildcard mark holds a later term", u"桂枝加芍藥"_s, { u"桂枝_芍藥"_s, u"加"_s },
            u"<font color=red>桂枝<font color=red>加</font>芍藥</font>"_s);
    // A term with an unclosed '[' cannot be read. It is ignored, and the other terms still apply.
    addCase("a term the like rules cannot read marks nothing", u"a[b 桂枝"_s, { u"a[b"_s, u"桂枝"_s },
            u"a[b <font color=red>桂枝</font>"_s);
    // These patterns match no character, so nothing is marked.
    addCase("'%' alone and '[]' match no character", u"桂枝"_s, { u"%"_s, u"%%"_s, u"[]"_s }, u"桂枝"_s);
    // '_' takes an unmapped pair as one character, and the pair's bytes are wrapped unchanged.
    QTest::newRow("'_' stands for a byte code page 950 does not map")
        << QByteArray("\xA3\xC0" "x") << QStringList { u"_x"_s } << QByteArray("<font color=red>\xA3\xC0x</font>");
}

void TestPageMarker::marksWhatWildcardsMatched()
{
    QFETCH(QByteArray, page);
    QFETCH(QStringList, terms);
    QFETCH(QByteArray, expected);
    QList<PageMark> marks;
    const QByteArray marked = markPage(page, terms, &marks);
    QCOMPARE(fromBig5(marked), fromBig5(expected));
    QCOMPARE(marked, expected);
    // Every inserted wrapper is reported as exactly one mark.
    QCOMPARE(marks.size(), qsizetype(marked.count("<font color=red>")));
}

void TestPageMarker::marksGivenSpans_data()
{
    QTest::addColumn<QList<TermSpan>>("spans");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QList<int>>("termsInOrder");
    // Units: 0 "<b>", 1 發, 2 熱, 3 "</b>", 4 頭, 5 痛, 6 頭, 7 痛
    QTest::newRow("spans of two terms") << QList<TermSpan> { { 4, 6, 1 }, { 1, 3, 0 } }
                                        << u"<b><font color=red>發熱</font></b><font color=red>頭痛</font>頭痛"_s
                                        << QList<int> { 0, 1 };
    QTest::newRow("only the spans given") << QList<TermSpan> { { 6, 8, 0 } }
                                          << u"<b>發熱</b>頭痛<font color=red>頭痛</font>"_s << QList<int> { 0 };
    // 2..5 covers the </b> markup, 5..5 is empty, 7..9 runs past the 8 units, and -1..1 starts
    // before the page.
    QTest::newRow("a span holding markup, empty or outside the page is skipped")
        << QList<TermSpan> { { 2, 5, 0 }, { 5, 5, 0 }, { 7, 9, 0 }, { -1, 1, 0 } } << u"<b>發熱</b>頭痛頭痛"_s
        << QList<int> {};
    // 5..7 overlaps the kept 4..6 and is dropped. 6..8 starts where 4..6 ends, so it is kept.
    QTest::newRow("a term's spans do not overlap") << QList<TermSpan> { { 4, 6, 0 }, { 5, 7, 0 }, { 6, 8, 0 } }
                                                   << u"<b>發熱</b><font color=red>頭痛</font><font color=red>頭痛</font>"_s
                                                   << QList<int> { 0, 0 };
    // 5..7 and 7..8 nest inside the term 0 span 4..8. 2..5 crosses that span's start and also
    // covers markup, so it is dropped.
    QTest::newRow("a later term nests, never crosses") << QList<TermSpan> { { 4, 8, 0 }, { 5, 7, 1 }, { 7, 8, 1 }, { 2, 5, 1 } }
                                                       << u"<b>發熱</b><font color=red>頭<font color=red>痛頭</font>"
                                                          u"<font color=red>痛</font></font>"_s
                                                       << QList<int> { 0, 1, 1 };
}

void TestPageMarker::marksGivenSpans()
{
    QFETCH(QList<TermSpan>, spans);
    QFETCH(QString, expected);
    QFETCH(QList<int>, termsInOrder);
    const QByteArray page = big5(u"<b>發熱</b>頭痛頭痛"_s);
    // The page has the eight units listed in the data comment.
    QCOMPARE(PageText(page).size(), 8);
    QList<PageMark> marks;
    const QByteArray marked = markPageSpans(page, std::vector<TermSpan>(spans.begin(), spans.end()), &marks);
    QCOMPARE(fromBig5(marked), expected);
    QList<int> terms;
    for (const PageMark &mark : marks)
        terms.append(mark.term);
    QCOMPARE(terms, termsInOrder);
}

void TestPageMarker::splitsBig5Characters_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<qsizetype>>("starts");

    // characterStarts returns the byte offset where each character begins.
    QTest::newRow("ASCII") << QByteArray("ab") << QList<qsizetype> { 0, 1 };
    QTest::newRow("lead and high trail") << QByteArray("\xA4\xA4" "a") << QList<qsizetype> { 0, 2 };
    // A trail byte may lie in the ASCII range, as in 許; the second pair starts at offset 2.
    QTest::newRow("lead and ASCII-range trail") << QByteArray("\xB3\x5C\xA4\x40") << QList<qsizetype> { 0, 2 };
    // 0x7F cannot follow a lead byte, and neither can 0xA0, so all four bytes stand alone.
    QTest::newRow("lead before a non-trail") << QByteArray("\xA4\x7F\xA4\xA0") << QList<qsizetype> { 0, 1, 2, 3 };
    // A lead byte at the end, with no byte after it, is a character of its own.
    QTest::newRow("lead at the end") << QByteArray("a\xA4") << QList<qsizetype> { 0, 1 };
    // 0x80 and 0xFF never start a pair, so the 0x40 after each stands alone.
    QTest::newRow("0x80 and 0xFF are single") << QByteArray("\x80\x40\xFF\x40") << QList<qsizetype> { 0, 1, 2, 3 };
}

void TestPageMarker::splitsBig5Characters()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<qsizetype>, starts);
    const std::vector<qsizetype> actual = Big5Table::characterStarts(bytes);
    QCOMPARE(QList<qsizetype>(actual.begin(), actual.end()), starts);
}

void TestPageMarker::decodesEachCodeOnce()
{
    const Big5Table &table = Big5Table::instance();
    // pair decodes a lead and trail byte, and single decodes one byte. An unmapped pair and a lone
    // final lead both come out as Unmapped.
    QCOMPARE(table.pair(0xA4, 0xA4), u'中');
    QCOMPARE(table.pair(0xB3, 0x5C), u'許');
    QCOMPARE(table.single('A'), u'A');
    QCOMPARE(table.pair(0xA3, 0xC0), Big5Table::Unmapped);
    QCOMPARE(table.decode(QByteArray("\xA4\xA4" "a\xA4")), (std::u16string { u'中', u'a', Big5Table::Unmapped }));
}

void TestPageMarker::keepsDoublyCodedCharacterBytes()
{
    // 十 has two Big5 codes, A2CC and A451; encoding it again would give A451.
    const QByteArray page("\xA2\xCC\xA4\x51");
    QCOMPARE(fromBig5(page), u"十十"_s);
    // The marker copies the page's own bytes, so both codes stay as they were instead of being
    // encoded again.
    QCOMPARE(markPage(page, { u"十"_s }),
             QByteArray("<font color=red>\xA2\xCC</font><font color=red>\xA4\x51</font>"));
}

void TestPageMarker::termNeverMatchesAcrossCharacterBoundary()
{
    // 文中 is A4E5 A4A4; its middle bytes E5A4 are a character of their own.
    const QByteArray page = big5(u"文中"_s);
    const QString straddling = fromBig5(page.mid(1, 2));
    // A size of 1 shows that the two middle bytes decode to a single character.
    QCOMPARE(straddling.size(), 1);
    QCOMPARE(markPage(page, { straddling }), page);
    // 許 is B35C: its trail byte is the code of "\" but no backslash is there.
    const QByteArray xu = big5(u"許功蓋"_s);
    QCOMPARE(markPage(xu, { u"\\"_s, u"@"_s, u"\\\\"_s }), xu);
}

void TestPageMarker::termsBeyondSixteenBitCountAreApplied()
{
    // The real term comes after 40000 empty ones, so its index is past 32767, the largest signed
    // 16-bit value.
    QStringList terms;
    for (int i = 0; i < 40000; ++i)
        terms.append(QString());
    terms.append(u"發熱"_s);
    QCOMPARE(markPage(big5(u"發熱"_s), terms), big5(u"<font color=red>發熱</font>"_s));
}

QTEST_APPLESS_MAIN(TestPageMarker)
#include "test_pagemarker.moc"
