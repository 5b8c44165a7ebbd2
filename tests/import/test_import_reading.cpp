/*
 * Tests the import reading path. Raw bytes go through TextDecoding to find an encoding,
 * SourceReader or EpubReader turn them into a SourceDocument of lines, and SectionSplitter cuts
 * that document into headed sections under a SplitRule. Data-driven slots pair a _data table with
 * a checking slot that QFETCHes each row. The helpers in the anonymous namespace flatten a section
 * list into its headings or texts, so a whole split result is checked in one QCOMPARE. Failure
 * cases check that each refusal names its cause in the failure description.
 */
#include "epubreader.h"
#include "htmltext.h"
#include "importfixtures.h"
#include "sectionsplitter.h"
#include "sourcereader.h"
#include "textdecoding.h"

#include <QTest>

using namespace ImportFixtures;

namespace {
// Public-domain lines of the classics.
const QString Shanghan = u"太陽之為病，脈浮，頭項強痛而惡寒。太陽病，發熱，汗出，惡風，脈緩者，名為中風。"_qs;
// The simplified-character form of Shanghan, used for the GB18030 row.
const QString ShanghanSimplified = u"太阳之为病，脉浮，头项强痛而恶寒。太阳病，发热，汗出，恶风，脉缓者，名为中风。"_qs;

// Keeps section order, so the list lines up index for index with an expected list.
QStringList textsOf(const QList<Section> &sections)
{
    QStringList texts;
    for (const Section &s : sections)
        texts << s.text;
    return texts;
}

// A section with no heading contributes a null QString, which is what the expected lists put for
// untitled sections.
QStringList headingsOf(const QList<Section> &sections)
{
    QStringList headings;
    for (const Section &s : sections)
        headings << s.heading;
    return headings;
}

// A refused read yields an empty SourceDocument instead of failing here, so a bad read shows up as
// a mismatch in the caller's comparisons.
SourceDocument plain(const QString &text)
{
    Result<SourceDocument> read = SourceReader::read(text.toUtf8(), SourceFormat::PlainText);
    return read ? read.value() : SourceDocument{};
}
}

class TestImportReading : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void encodingIsFound_data();
    void encodingIsFound();
    void undecodableBytesAreCountedAndTooManyRefused();
    void headingLines_data();
    void headingLines();
    void sectionsFollowTheRule_data();
    void sectionsFollowTheRule();
    void longSectionIsCutAtLineEnds();
    void htmlReadsItsCharsetHeadingsAndTitle();
    void epubFollowsSpineAndNavigation();
    void epub2TakesTitlesFromTheNcx();
    void unreadableSourcesAreRefusedWithAReason_data();
    void unreadableSourcesAreRefusedWithAReason();
};

void TestImportReading::encodingIsFound_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<QString>("text");
    QTest::newRow("UTF-8") << Shanghan.toUtf8() << u"UTF-8"_qs << Shanghan;
    QTest::newRow("UTF-8 with BOM") << withBom(Shanghan, "UTF-8") << u"UTF-8"_qs << Shanghan;
    QTest::newRow("UTF-16 LE with BOM") << withBom(Shanghan, "UTF-16LE") << u"UTF-16LE"_qs << Shanghan;
    QTest::newRow("UTF-16 BE with BOM") << withBom(Shanghan, "UTF-16BE") << u"UTF-16BE"_qs << Shanghan;
    QTest::newRow("GB18030") << encoded(ShanghanSimplified, "GB18030") << u"GB18030"_qs << ShanghanSimplified;
    // Big5 input is expected to be reported under the codec name windows-950, not under the label
    // Big5.
    QTest::newRow("Big5") << encoded(Shanghan, "windows-950") << u"windows-950"_qs << Shanghan;
    // Every byte pair of this Big5 text is a valid GB18030 code as well (and
    // the other way round for the GB2312 line): both readings decode
    // without a fault, only one gives the common characters.
    const QString both = u"黃帝問曰：余聞上古之人，春秋皆度百歲，而動作不衰。"_qs;
    // This guards the next row's premise: the Big5 bytes must also decode cleanly as GB18030, with
    // no U+FFFD. The row then tests a choice between two fault-free readings, not a simple decode
    // failure.
    QVERIFY(!QStringDecoder("GB18030").decode(encoded(both, "windows-950")).operator QString().contains(QChar(0xFFFD)));
    QTest::newRow("Big5 that is valid GB18030") << encoded(both, "windows-950") << u"windows-950"_qs << both;
    const QString simplified = u"黄帝问曰：余闻上古之人，春秋皆度百岁，而动作不衰。"_qs;
    // The mirror case: GB18030 bytes that would also read as Big5 must still be reported as
    // GB18030.
    QTest::newRow("GB18030 read as Big5 too") << encoded(simplified, "GB18030") << u"GB18030"_qs << simplified;
}

void TestImportReading::encodingIsFound()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encoding);
    QFETCH(QString, text);
    const DecodedText decoded = TextDecoding::detectAndDecode(bytes);
    QCOMPARE(decoded.encoding, encoding);
    QCOMPARE(decoded.text, text);
    // A correct detection leaves no byte undecodable.
    QCOMPARE(decoded.undecodable, 0);
}

void TestImportReading::undecodableBytesAreCountedAndTooManyRefused()
{
    // Three stray bytes in UTF-8: still UTF-8, the three bytes reported.
    QByteArray few = Shanghan.toUtf8();
    // Byte offset 9 falls after the first three characters, which take three UTF-8 bytes each, so
    // the insert splits no character.
    few.insert(9, "\xFF\xFE\xFF");
    const DecodedText decoded = TextDecoding::detectAndDecode(few);
    QCOMPARE(decoded.encoding, u"UTF-8"_qs);
    QCOMPARE(decoded.undecodable, 3);
    // A few bad bytes do not refuse the file: the read succeeds and carries the count on the
    // document.
    Result<SourceDocument> kept = SourceReader::read(few, SourceFormat::PlainText);
    QVERIFY(kept.ok());
    QCOMPARE(kept->undecodable, 3);

    // Named as UTF-8, a Big5 file is mostly undecodable: refused, saying how many.
    const QByteArray big5 = encoded(Shanghan, "windows-950");
    // The third argument forces the encoding and skips detection.
    Result<SourceDocument> refused = SourceReader::read(big5, SourceFormat::PlainText, u"UTF-8"_qs);
    QVERIFY(!refused.ok());
    QVERIFY2(refused.failure().description.contains(u"UTF-8"_qs), qPrintable(refused.failure().description));
    // The refusal must quote the exact count that decodeAs reports for the same forced encoding,
    // so the message and the decoder agree.
    QVERIFY(refused.failure().description.contains(QString::number(TextDecoding::decodeAs(big5, u"UTF-8"_qs).undecodable)));
    // Named right, it reads.
    QCOMPARE(SourceReader::read(big5, SourceFormat::PlainText, u"Big5"_qs)->lines.first().text, Shanghan);
}

void TestImportReading::headingLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("heading");
    // Rows marked true cover several forms: 卷 or 第 with a number and a unit, a title ending 第X,
    // and front or back matter such as 序, 跋 and 凡例. Surrounding full-width blanks, as in the 卷之三
    // row, do not hurt.
    QTest::newRow("卷一") << u"卷一"_qs << true;
    QTest::newRow("卷之三 with blanks") << u"　卷之三　"_qs << true;
    QTest::newRow("卷第十二 and a title") << u"卷第十二　辨太陽病脈證并治"_qs << true;
    QTest::newRow("卷上") << u"卷上"_qs << true;
    QTest::newRow("Arabic numeral") << u"卷12"_qs << true;
    QTest::newRow("第一章") << u"第一章"_qs << true;
    QTest::newRow("第三回 with a title") << u"第三回 藥性總論"_qs << true;
    QTest::newRow("第二十篇") << u"第二十篇"_qs << true;
    QTest::newRow("第5節") << u"第5節"_qs << true;
    QTest::newRow("第一卷") << u"第一卷"_qs << true;
    QTest::newRow("title 第X") << u"上古天真論篇第一"_qs << true;
    QTest::newRow("序") << u"序"_qs << true;
    QTest::newRow("傷寒論序") << u"傷寒論序"_qs << true;
    QTest::newRow("跋") << u"跋"_qs << true;
    QTest::newRow("凡例") << u"凡例"_qs << true;
    // Rows marked false are near misses: a line with sentence punctuation, the herb names 卷柏 and
    // 卷耳, 第一 with no unit, 序 followed by a colon, and a line too long to be a title.
    QTest::newRow("prose with 卷 and punctuation") << u"卷一之說，見於前篇。"_qs << false;
    QTest::newRow("herb 卷柏") << u"卷柏"_qs << false;
    QTest::newRow("herb 卷耳") << u"卷耳"_qs << false;
    QTest::newRow("第一 alone") << u"第一"_qs << false;
    QTest::newRow("prose beginning 第一章") << u"第一章所言，不可不知也。"_qs << false;
    QTest::newRow("序曰 with colon") << u"序曰：醫之為道"_qs << false;
    QTest::newRow("凡例 in a sentence") << u"凡例如下："_qs << false;
    QTest::newRow("long line beginning 卷一") << u"卷一論傷寒之始末其說甚詳而後人多不察其義故重述之如此"_qs << false;
    QTest::newRow("prose") << Shanghan << false;
    // An empty line is never a heading.
    QTest::newRow("empty") << QString() << false;
}

void TestImportReading::headingLines()
{
    QFETCH(QString, line);
    QFETCH(bool, heading);
    QCOMPARE(SectionSplitter::isHeadingLine(line), heading);
}

void TestImportReading::sectionsFollowTheRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("headings");
    QTest::addColumn<QStringList>("texts");
    const QString a = u"太陽之為病，脈浮，頭項強痛而惡寒。"_qs;
    const QString b = u"陽明之為病，胃家實是也。陽明病，脈遲。"_qs;
    const QString c = u"少陽之為病，口苦，咽乾，目眩也。"_qs;
    // The text has blank lines between parts, and the expected texts show them dropped: each
    // section is its heading line and body lines joined by single newlines.
    const QString text = u"序\n"_qs + a + u"\n\n卷一\n"_qs + b + u"\n卷二\n\n"_qs + c + u"\n"_qs;
    QTest::newRow("auto") << text << u"auto"_qs << QStringList{u"序"_qs, u"卷一"_qs, u"卷二"_qs}
                          << QStringList{u"序\n"_qs + a, u"卷一\n"_qs + b, u"卷二\n"_qs + c};
    // Rule none gives one section with a null heading, and its text also loses the blank lines.
    QTest::newRow("none") << text << u"none"_qs << QStringList{QString()}
                          << QStringList{u"序\n"_qs + a + u"\n卷一\n"_qs + b + u"\n卷二\n"_qs + c};
    // A pattern rule makes only matching lines headings. 序 does not match ^卷, so its lines open an
    // untitled first section.
    QTest::newRow("a regular expression") << text << u"^卷"_qs << QStringList{QString(), u"卷一"_qs, u"卷二"_qs}
                                          << QStringList{u"序\n"_qs + a, u"卷一\n"_qs + b, u"卷二\n"_qs + c};
    // A heading with nothing under it joins the next: 卷三 holds 第一章.
    QTest::newRow("short section joins the next")
        << (u"卷三\n第一章\n"_qs + a + u"\n第二章\n"_qs + b) << u"auto"_qs
        << QStringList{u"卷三　第一章"_qs, u"第二章"_qs}
        << QStringList{u"卷三\n第一章\n"_qs + a, u"第二章\n"_qs + b};
    // Lines before the first heading form their own section with a null heading.
    QTest::newRow("text before the first heading") << (a + u"\n卷一\n"_qs + b) << u"auto"_qs
                                                   << QStringList{QString(), u"卷一"_qs}
                                                   << QStringList{a, u"卷一\n"_qs + b};
    // 卷柏 and the prose line fail isHeadingLine, so they stay as body text of 卷一.
    QTest::newRow("near-miss stays in its section") << (u"卷一\n"_qs + a + u"\n卷柏\n第一章所言，不可不知也。"_qs)
                                                    << u"auto"_qs << QStringList{u"卷一"_qs}
                                                    << QStringList{u"卷一\n"_qs + a + u"\n卷柏\n第一章所言，不可不知也。"_qs};
}

void TestImportReading::sectionsFollowTheRule()
{
    QFETCH(QString, text);
    QFETCH(QString, rule);
    QFETCH(QStringList, headings);
    QFETCH(QStringList, texts);
    // fromText parses the rule text. An empty optional means the rule could not be parsed, as with
    // the unclosed pattern below.
    const std::optional<SplitRule> splitRule = SplitRule::fromText(rule);
    QVERIFY(splitRule);
    const QList<Section> sections = SectionSplitter::split(plain(text), *splitRule);
    QCOMPARE(headingsOf(sections), headings);
    QCOMPARE(textsOf(sections), texts);
}

void TestImportReading::longSectionIsCutAtLineEnds()
{
    QStringList lines{u"卷一"_qs};
    // 2000 lines of about 44 characters make near 88,000 characters under one heading. The split
    // must spread them over exactly three pieces.
    for (int i = 0; i < 2000; ++i)
        lines << QString::number(i) + Shanghan; // about 44 characters a line
    const QList<Section> sections = SectionSplitter::split(plain(lines.join(u'\n')), *SplitRule::fromText(u"auto"_qs));
    QCOMPARE(sections.size(), 3);
    // Later pieces reuse the heading with a full-width bracketed counter, starting at 2.
    QCOMPARE(headingsOf(sections), (QStringList{u"卷一"_qs, u"卷一（2）"_qs, u"卷一（3）"_qs}));
    QStringList joined;
    for (const Section &s : sections) {
        QVERIFY(s.text.size() <= MaxSectionCharacters);
        joined << s.text;
    }
    // Joining with newlines gives back the input exactly. So the cuts fall only between lines, and
    // only the first piece holds the 卷一 line in its text.
    QCOMPARE(joined.join(u'\n'), lines.join(u'\n')); // cut only at line ends, nothing lost
    // An unparsable pattern yields no rule at all.
    QVERIFY(!SplitRule::fromText(u"(unclosed"_qs));
}

void TestImportReading::htmlReadsItsCharsetHeadingsAndTitle()
{
    // The page mixes parts that must be dropped (style, script, comment) with entities, a line
    // break inside a paragraph, and h1, h3 and h4 elements.
    const QString page = u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">"
                         "<title>傷寒論\n選</title><style>p{color:red}</style><script>var 病 = 1;</script></head>"
                         "<body><h1>辨太陽病脈證并治上</h1><p>太陽之為病，\n脈浮，頭項強痛而惡寒。</p>"
                         "<p>桂枝 &amp; 芍藥 &#x5927;棗 &lt;三枚&gt;</p><!-- 註 --><h3>辨陽明病</h3>陽明之為病，胃家實是也。"
                         "<h4>不是標題</h4></body></html>"_qs;
    const QByteArray bytes = encoded(page, "windows-950");
    // declaredCharset returns the label as written, lowercase big5, taken from the http-equiv
    // meta.
    QCOMPARE(HtmlReading::declaredCharset(bytes), u"big5"_qs);
    // The declaration wins over detection: as GB18030 it would decode too.
    Result<SourceDocument> read = SourceReader::read(bytes, SourceFormat::Html);
    QVERIFY(read.ok());
    // The document records the codec name windows-950, not the declared label.
    QCOMPARE(read->encoding, u"windows-950"_qs);
    QCOMPARE(read->bookName, u"傷寒論選"_qs); // a line break between Chinese characters is no blank
    QStringList texts;
    QList<bool> headings;
    for (const SourceLine &line : read->lines) {
        texts << line.text;
        headings << line.heading;
    }
    // Each block becomes one line. The newline inside the first paragraph is removed, the entities
    // are decoded, and the bare text after the h3 is a line of its own.
    QCOMPARE(texts, (QStringList{u"辨太陽病脈證并治上"_qs, u"太陽之為病，脈浮，頭項強痛而惡寒。"_qs,
                                 u"桂枝 & 芍藥 大棗 <三枚>"_qs, u"辨陽明病"_qs, u"陽明之為病，胃家實是也。"_qs,
                                 u"不是標題"_qs}));
    // Only h1 and h3 mark heading lines; the h4 stays body text.
    QCOMPARE(headings, (QList<bool>{true, false, false, true, false, false}));
    const QList<Section> sections = SectionSplitter::split(read.value(), *SplitRule::fromText(u"auto"_qs));
    QCOMPARE(headingsOf(sections), (QStringList{u"辨太陽病脈證并治上"_qs, u"辨陽明病"_qs}));
    // A page that declares Big5 but was saved as UTF-8 is read as what it is.
    const QByteArray mislabelled = page.toUtf8();
    // These UTF-8 bytes still carry the big5 meta. The read must report UTF-8 and give the same
    // first line as the Big5 copy.
    Result<SourceDocument> relabelled = SourceReader::read(mislabelled, SourceFormat::Html);
    QVERIFY(relabelled.ok());
    QCOMPARE(relabelled->encoding, u"UTF-8"_qs);
    QCOMPARE(relabelled->lines.first().text, u"辨太陽病脈證并治上"_qs);
    // A title of nested title tags is text (and no deep recursion).
    QString nested = u"<title>"_qs.repeated(200000) + u"a &lt; b"_qs;
    QCOMPARE(HtmlReading::readHtml(nested).title, u"<title>"_qs.repeated(199999) + u"a < b"_qs);
    // A meta charset and an XML declaration are read too.
    QCOMPARE(HtmlReading::declaredCharset("<meta charset='gb2312'>"), u"gb2312"_qs);
    QCOMPARE(HtmlReading::declaredCharset("<?xml version=\"1.0\" encoding=\"UTF-8\"?><html>"), u"UTF-8"_qs);
    // The gb2312 label maps to the GB18030 codec, which is a superset of it.
    QCOMPARE(TextDecoding::codecForLabel(u"gb2312"_qs), u"GB18030"_qs);
}

void TestImportReading::epubFollowsSpineAndNavigation()
{
    Result<SourceDocument> book = EpubReader::read(sampleEpub());
    QVERIFY2(book.ok(), qPrintable(book.failure().description));
    QCOMPARE(book->bookName, u"素問選"_qs);
    const QList<Section> sections = SectionSplitter::split(book.value(), *SplitRule::fromText(u"auto"_qs));
    // The nav document is not text; chapter two takes its title from the navigation.
    QCOMPARE(headingsOf(sections), (QStringList{u"上古天真論篇第一"_qs, u"四氣調神大論篇第二"_qs, u"生氣通天論篇第三"_qs}));
    // Chapter two's body runs to its own last sentence and does not take text from chapter three.
    QVERIFY(sections[1].text.endsWith(u"廣步於庭。"_qs));
    QVERIFY(sections[2].text.startsWith(u"生氣通天論篇第三\n黃帝曰"_qs));
    // With split none the whole book is one section.
    QCOMPARE(SectionSplitter::split(book.value(), *SplitRule::fromText(u"none"_qs)).size(), 1);
}

void TestImportReading::epub2TakesTitlesFromTheNcx()
{
    // This is a minimal EPUB 2 archive. The container names p.opf, whose spine lists a.html and
    // names the NCX through its toc attribute, and the NCX labels a.html 一難.
    const QByteArray container = "<container xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\"><rootfiles>"
                                 "<rootfile full-path=\"p.opf\"/></rootfiles></container>";
    const QByteArray opf = u"<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\"><metadata "
                           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>難經</dc:title></metadata><manifest>"
                           "<item id=\"a\" href=\"a.html\"/><item id=\"ncx\" href=\"toc.ncx\"/></manifest>"
                           "<spine toc=\"ncx\"><itemref idref=\"a\"/></spine></package>"_qs.toUtf8();
    const QByteArray ncx = u"<ncx xmlns=\"http://www.daisy.org/z3986/2005/ncx/\"><navMap><navPoint><navLabel>"
                           "<text>一難</text></navLabel><content src=\"a.html\"/></navPoint></navMap></ncx>"_qs.toUtf8();
    const QByteArray epub = zipOf({{u"mimetype"_qs, "application/epub+zip"}, {u"META-INF/container.xml"_qs, container},
                                   {u"p.opf"_qs, opf}, {u"toc.ncx"_qs, ncx},
                                   {u"a.html"_qs, xhtml(u"<p>曰：十二經皆有動脈，獨取寸口，以決五藏六府死生吉凶之法，何謂也？</p>"_qs)}});
    Result<SourceDocument> book = EpubReader::read(epub);
    QVERIFY2(book.ok(), qPrintable(book.failure().description));
    QCOMPARE(book->bookName, u"難經"_qs);
    // a.html has no heading line, so its single section takes its heading from the NCX label.
    QCOMPARE(headingsOf(SectionSplitter::split(book.value(), *SplitRule::fromText(u"auto"_qs))), QStringList{u"一難"_qs});
}

void TestImportReading::unreadableSourcesAreRefusedWithAReason_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("reason");
    // Each row gives the bytes, the format as an int for QFETCH, and a word the refusal must
    // contain.
    QTest::newRow("empty") << QByteArray() << int(SourceFormat::PlainText) << u"empty"_qs;
    QTest::newRow("blank lines only") << QByteArray("\r\n \n\t\n") << int(SourceFormat::PlainText) << u"no text"_qs;
    // The explicit length of 16 keeps the zero bytes; without it, construction from a string
    // literal would stop at the first one.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << int(SourceFormat::PlainText)
                            << u"binary"_qs;
    const QByteArray epub = sampleEpub();
    // Cutting the archive in half must make the zip reading fail, with a message that names zip.
    QTest::newRow("EPUB cut short") << epub.first(epub.size() / 2) << int(SourceFormat::Epub) << u"zip"_qs;
    QTest::newRow("EPUB without container")
        << zipOf({{u"mimetype"_qs, "application/epub+zip"}, {u"a.xhtml"_qs, "<html/>"}}) << int(SourceFormat::Epub)
        << u"META-INF/container.xml"_qs;
    QByteArray flipped = epub;
    // A damaged byte inside chapter one's deflated data (past its local
    // header's name and extra field).
    const qsizetype name = flipped.indexOf("OEBPS/text/ch1.xhtml");
    // The 20 skips the member's file name, whose length is 20 characters. XOR with 0x55 changes
    // the byte whatever its value was.
    flipped[name + 20 + 40] = char(flipped[name + 20 + 40] ^ 0x55);
    QTest::newRow("EPUB with a damaged member") << flipped << int(SourceFormat::Epub) << u"damaged"_qs;
}

void TestImportReading::unreadableSourcesAreRefusedWithAReason()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QString, reason);
    // The int from the table is cast back to SourceFormat.
    Result<SourceDocument> read = SourceReader::read(bytes, SourceFormat(format));
    QVERIFY(!read.ok());
    QVERIFY2(read.failure().description.contains(reason), qPrintable(read.failure().description));
}

QTEST_GUILESS_MAIN(TestImportReading)
#include "test_import_reading.moc"
