// tamvex-cli parallels, run as a script runs it on a small collection with
// copies of a passage planted in it: the line format (the text is the
// content at start and length, line breaks and tabs as blanks), the order,
// the criteria, the variant switch, and what it refuses.
#include "../search/testdatabase.h"
#include "clirun.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The passage every run searches for: 17 code points, punctuation included.
const QString kPassage = u"太陽中風，發熱，汗自出，惡風，頭痛"_s;

// Content by page; the copies stand among filler that shares none of the
// passage's characters.
const std::vector<TestRecord> kRecords = {
    {u"桂枝湯證"_s, u"a.htm"_s, u"甘草二兩。太陽中風，發熱，汗自出，惡風，頭痛，脈浮緩。"_s, u"1999-01-01 00:00:00"_s},
    {u"注本"_s, u"b.htm"_s, u"乾薑附子\r\n太陽中風\n發熱\t汗出、惡風頭痛。人參白朮"_s, u"1991-01-01 00:00:00"_s},
    {u"兩見"_s, u"c.htm"_s, u"太陽中風發熱汗自出惡風頭痛。茯苓芍藥桂枝大棗生薑半夏黃芩柴胡。太陽中風發熱汗出惡風頭痛"_s,
     u"1992-01-01 00:00:00"_s},
    {u"異體"_s, u"d.htm"_s, u"石膏知母。太阳中风，发热，汗自出，恶风，头痛。粳米"_s, u"1993-01-01 00:00:00"_s},
    {u"無關"_s, u"e.htm"_s, u"麻黃杏仁甘草石膏"_s, u"1994-01-01 00:00:00"_s},
};

// One output line, holding the seven tab-separated fields in this order; the text comes last.
struct Line {
    QString title, htm;
    int start = 0, length = 0, identity = 0, score = 0;
    QString text;
};

// Any row without exactly seven fields empties the whole result. The page list then no longer
// matches the expected one, and linesStandAtTheirPlaces fails at that comparison.
QList<Line> linesOf(const QString &out)
{
    QList<Line> lines;
    for (const QString &row : out.split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = row.split(u'\t');
        if (f.size() != 7)
            return {};
        lines.append({f[0], f[1], f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6]});
    }
    return lines;
}

// Returns the planted content of a page, or an empty string for a page not in kRecords.
QString contentOf(const QString &htm)
{
    for (const TestRecord &r : kRecords)
        if (r.htm == htm)
            return r.content.toString();
    return {};
}
}

class TestParallelsCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void linesStandAtTheirPlaces_data();
    void linesStandAtTheirPlaces();
    void theIndexGivesTheSameLines();
    void whatIsRefused_data();
    void whatIsRefused();

private:
    QTemporaryDir m_dir;
};

void TestParallelsCli::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeTestDatabase(m_dir.path(), kRecords));
}

void TestParallelsCli::linesStandAtTheirPlaces_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("pages"); // in the order listed
    // Without variants, the simplified copy in d.htm is not found and e.htm shares nothing. c.htm
    // is listed twice, once for each of its two copies.
    QTest::newRow("defaults") << QStringList{} << QStringList{u"a.htm"_s, u"c.htm"_s, u"c.htm"_s, u"b.htm"_s};
    // At 100, b.htm drops out, and so does one of c.htm's two copies.
    QTest::newRow("identity 100") << QStringList{u"--min-identity"_s, u"100"_s} << QStringList{u"a.htm"_s, u"c.htm"_s};
    QTest::newRow("variants fold the simplified copy")
        << QStringList{u"--variants"_s} << QStringList{u"a.htm"_s, u"d.htm"_s, u"c.htm"_s, u"c.htm"_s, u"b.htm"_s};
    // Only «汗自出» stands alike in the unfolded copy.
    QTest::newRow("a short piece when asked") << QStringList{u"--min-length"_s, u"3"_s, u"--min-identity"_s, u"100"_s}
                                              << QStringList{u"a.htm"_s, u"c.htm"_s, u"d.htm"_s};
}

void TestParallelsCli::linesStandAtTheirPlaces()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, pages);
    const CliRun run = runCli(QStringList{u"parallels"_s, u"--program-folder"_s, m_dir.path()} + options + QStringList{kPassage});
    QCOMPARE(run.exitCode, 0);
    const QList<Line> lines = linesOf(QString::fromUtf8(run.out));
    QStringList listed;
    for (const Line &line : lines) {
        listed << line.htm;
        // The text is the content's own, tabs and line breaks as blanks.
        const QList<uint> codePoints = contentOf(line.htm).toUcs4().mid(line.start, line.length);
        QString expected = QString::fromUcs4(reinterpret_cast<const char32_t *>(codePoints.constData()), codePoints.size());
        expected.replace(u'\r', u' ').replace(u'\n', u' ').replace(u'\t', u' ');
        QCOMPARE(line.text, expected);
        QVERIFY(line.identity >= 0 && line.identity <= 100);
    }
    QCOMPARE(listed, pages);
    // Scores never rise from one line to the next; equal scores are allowed.
    for (qsizetype i = 1; i < lines.size(); ++i)
        QVERIFY(lines[i - 1].score >= lines[i].score);
    // The passage's own record: whole, exact, its place in the content.
    QCOMPARE(lines.first().title, u"桂枝湯證"_s);
    QCOMPARE(lines.first().start, 5);
    QCOMPARE(lines.first().text, u"太陽中風，發熱，汗自出，惡風，頭痛"_s);
    QCOMPARE(lines.first().identity, 100);
    QCOMPARE(lines.first().score, 26);
    // On the unindexed m_dir the run still exits 0, and standard error notes that there is no
    // index.
    QVERIFY2(run.err.contains("no index"), run.err.constData());
}

void TestParallelsCli::theIndexGivesTheSameLines()
{
    QTemporaryDir copy;
    // A separate copy is indexed so that m_dir keeps no index, which linesStandAtTheirPlaces
    // expects.
    QVERIFY(writeTestDatabase(copy.path(), kRecords));
    const CliRun scan = runCli({u"parallels"_s, u"--variants"_s, u"--program-folder"_s, copy.path(), kPassage});
    QCOMPARE(runCli({u"index"_s, u"--program-folder"_s, copy.path()}).exitCode, 0);
    const CliRun indexed = runCli({u"parallels"_s, u"--variants"_s, u"--program-folder"_s, copy.path(), kPassage});
    QCOMPARE(indexed.exitCode, 0);
    // With the index, the lines must be byte for byte those of the plain scan, and standard error
    // stays empty.
    QCOMPARE(indexed.out, scan.out);
    QVERIFY2(indexed.err.isEmpty(), indexed.err.constData());
}

void TestParallelsCli::whatIsRefused_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty passage") << QStringList{u""_s} << 2 << u"at least two characters"_s;
    // Brackets do not count toward the two characters, so 「風」 holds only one.
    QTest::newRow("one character") << QStringList{u"「風」"_s} << 2 << u"at least two characters"_s;
    QTest::newRow("punctuation only") << QStringList{u"，。！"_s} << 2 << u"at least two characters"_s;
    // 1001 characters, one past the limit.
    QTest::newRow("too long") << QStringList{QString(1001, u'風')} << 2 << u"at most 1000"_s;
    // Exit code 1 means a valid passage with no parallel found. 2 means a refused passage or
    // collection, and 64 a misused option or a missing passage.
    QTest::newRow("nothing alike") << QStringList{u"龍骨牡蠣"_s} << 1 << u"no parallel passage found"_s;
    QTest::newRow("identity not a percentage") << QStringList{u"--min-identity"_s, u"101"_s, kPassage} << 64
                                               << u"--min-identity takes a percentage"_s;
    QTest::newRow("length not a number") << QStringList{u"--min-length"_s, u"x"_s, kPassage} << 64
                                         << u"--min-length takes a number"_s;
    QTest::newRow("no passage") << QStringList{} << 64 << u"usage:"_s;
    QTest::newRow("missing collection") << QStringList{u"--program-folder"_s, u"/nonexistent/collection"_s, kPassage}
                                        << 2 << u"/nonexistent/collection"_s;
}

void TestParallelsCli::whatIsRefused()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QStringList command{u"parallels"_s};
    // A row that names its own --program-folder gets only that one, so "missing collection"
    // reaches /nonexistent/collection.
    if (!args.contains(u"--program-folder"_s))
        command << u"--program-folder"_s << m_dir.path();
    const CliRun run = runCli(command + args);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
    // A refusal prints nothing on standard output.
    QVERIFY(run.out.isEmpty());
}

QTEST_GUILESS_MAIN(TestParallelsCli)
#include "test_parallels_cli.moc"
