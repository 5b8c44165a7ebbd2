// tamvex-cli --extended on the installed sample collection: the reading
// of a query, the rows of a search, the concordance lines of the
// occurrences that take part, and a malformed query told with its place.
#include <QProcess>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// What one run of the program leaves behind: its exit code and both output streams, decoded as
// UTF-8 so the Chinese titles and messages compare as written.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the installed tamvex-cli with the given arguments and waits up to 60 seconds for it to
// end; the language goes into LC_ALL, which overrides every other locale variable, so the Chinese
// row below gets its message in Chinese.
Run runCli(const QStringList &args, const QString &language = u"en_US.UTF-8"_s)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_s, language);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), args);
    process.waitForFinished(60000);
    return Run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

// Keeps the first tab-separated field of each non-empty line, as
// "桂枝湯證\tbooks\\shanghan\\p002.htm..." gives 桂枝湯證; no output gives an empty list.
QStringList titles(const QString &out)
{
    QStringList list;
    for (const QString &line : out.split(u'\n', Qt::SkipEmptyParts))
        list << line.section(u'\t', 0, 0);
    return list;
}
}

class TestExtendedCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statementShowsTheReading();
    void searchListsTheMatchingRecords_data();
    void searchListsTheMatchingRecords();
    void kwicListsOnlyTheOccurrencesThatTakePart();
    void malformedQueriesAreTold_data();
    void malformedQueriesAreTold();
};

void TestExtendedCli::statementShowsTheReading()
{
    // The blanks at either end and the double blank inside test the reading: the echo loses only
    // the outer blanks, and each clause follows on a line of its own, the chain with its terms and
    // operators joined by tabs.
    const Run run = runCli({u"statement"_s, u"--extended"_s, u"  桂枝|肉桂-肉桂枝  NEAR/5 芍藥 !麻黃 "_s});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, u"extended\n桂枝|肉桂-肉桂枝  NEAR/5 芍藥 !麻黃\n桂枝|肉桂-肉桂枝\tNEAR/5\t芍藥\n!麻黃\n"_s);
    // With variants, the terms as searched.
    const Run variants = runCli({u"statement"_s, u"--variants"_s, u"--extended"_s, u"脉 BEFORE/1 浮"_s});
    QCOMPARE(variants.exitCode, 0);
    // Only the end of the chain line and the start of the bracketed set for 脉 are checked, so the
    // rest of how the variants are written is left free.
    QVERIFY2(variants.out.endsWith(u"\tBEFORE/1\t浮\n"_s) && variants.out.contains(u"\n[脉脈"_s), qPrintable(variants.out));
}

void TestExtendedCli::searchListsTheMatchingRecords_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("expected");
    // 桂枝 and 芍藥 occur in four records; near each other in two, listed
    // in the order of the all-terms search.
    QTest::newRow("near") << QStringList{u"桂枝 NEAR/5 芍藥"_s} << QStringList{u"中風歷節病"_s, u"桂枝湯證"_s};
    QTest::newRow("plain terms as the all-terms search")
        << QStringList{u"桂枝 芍藥"_s} << QStringList{u"婦人妊娠病"_s, u"中風歷節病"_s, u"葛根湯證"_s, u"桂枝湯證"_s};
    QTest::newRow("exclusion and not")
        << QStringList{u"甘草-炙甘草 !桂枝"_s}
        << QStringList{u"醫案 方號ABC"_s, u"太陰病理中"_s, u"少陽病小柴胡湯"_s, u"本草 甘草"_s};
    QTest::newRow("variants fold inside a chain")
        << QStringList{u"--variants"_s, u"脉 BEFORE/0 浮"_s}
        << QStringList{u"桂枝湯證"_s, u"太陽病提綱"_s, u"脈法 浮脈"_s};
    // Without --variants, 脉 does not find the 脈 of 脈法 浮脈 and the others, so no title is listed.
    QTest::newRow("without variants nothing") << QStringList{u"脉 BEFORE/0 浮"_s} << QStringList{};
}

void TestExtendedCli::searchListsTheMatchingRecords()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, expected);
    const Run run = runCli(QStringList{u"search"_s, u"--extended"_s} + args);
    // The program ends with 1 when nothing is found and 0 when rows are listed; on no rows the
    // not-found line on standard error carries the query as typed, which args.last() gives.
    QCOMPARE(run.exitCode, expected.isEmpty() ? 1 : 0);
    QCOMPARE(titles(run.out), expected);
    if (expected.isEmpty())
        QCOMPARE(run.err, u" 全文檢索搜尋　[ %1 ]　資料不存在\n"_s.arg(args.last()));
}

void TestExtendedCli::kwicListsOnlyTheOccurrencesThatTakePart()
{
    // 桂枝湯證 names 桂枝 and 芍藥 more than once; only the pair near each
    // other makes lines, as the page marks it.
    const Run run = runCli({u"kwic"_s, u"--extended"_s, u"--width"_s, u"2"_s, u"甘草-炙甘草 BEFORE/3 生薑|大棗"_s});
    QCOMPARE(run.exitCode, 0);
    // With --width 2 each line holds the title, the page, two characters of context before, the
    // occurrence and two after, punctuation included in the context as 兩， shows; lines follow the
    // records in search order and each record's occurrences by place.
    QCOMPARE(run.out, u"少陽病小柴胡湯\tbooks\\shanghan\\p006.htm\t升，\t甘草\t三兩\n"
                      u"少陽病小柴胡湯\tbooks\\shanghan\\p006.htm\t兩，\t生薑\t三兩\n"
                      u"桂枝湯證\tbooks\\shanghan\\p002.htm\t兩，\t甘草\t二兩\n"
                      u"桂枝湯證\tbooks\\shanghan\\p002.htm\t炙，\t生薑\t三兩\n"_s);
    // The same two terms as a plain kwic give more than four lines, so the four above are a choice
    // among the occurrences and not all of them.
    const Run plain = runCli({u"kwic"_s, u"--width"_s, u"2"_s, u"甘草 生薑"_s});
    QVERIFY(plain.out.count(u'\n') > 4);
}

void TestExtendedCli::malformedQueriesAreTold_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("err");
    // The caret sits under the fault, a Chinese character counting two columns and a blank one:
    // 桂枝, a blank, 芍藥 and a blank before NEAR/5 make ten columns; 桂枝 and a blank make five.
    QTest::newRow("operator at the end, Chinese") << u"search"_s << u"桂枝 芍藥 NEAR/5"_s << u"zh_TW.UTF-8"_s
                                                  << u"第 2 個字詞後缺少字詞\n桂枝 芍藥 NEAR/5\n          ^\n"_s;
    QTest::newRow("distance above 999") << u"kwic"_s << u"桂枝 NEAR/1000 芍藥"_s << u"en_US.UTF-8"_s
                                        << u"NEAR/ after term 1 needs a number of characters from 0 to 999, as in NEAR/5.\n"
                                           u"桂枝 NEAR/1000 芍藥\n     ^\n"_s;
    QTest::newRow("empty alternative") << u"statement"_s << u"桂枝||芍藥"_s << u"en_US.UTF-8"_s
                                       << u"Term 1 has an empty alternative: write a term on each side of |, as in 桂枝|肉桂.\n"
                                          u"桂枝||芍藥\n     ^\n"_s;
    QTest::newRow("mode sign") << u"search"_s << u"+桂枝 芍藥"_s << u"en_US.UTF-8"_s
                               << u"An extended query does not begin with + or -: every term must occur. To find one "
                                  u"term or another, join them with |, as in 桂枝|肉桂.\n+桂枝 芍藥\n^\n"_s;
}

void TestExtendedCli::malformedQueriesAreTold()
{
    QFETCH(QString, command);
    QFETCH(QString, query);
    QFETCH(QString, language);
    QFETCH(QString, err);
    const Run run = runCli({command, u"--extended"_s, query}, language);
    // For each of the three commands, a query that does not read ends the program with 2, prints
    // nothing to standard output and prints message, query and caret line to standard error.
    QCOMPARE(run.exitCode, 2);
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, err);
}

QTEST_GUILESS_MAIN(TestExtendedCli)
#include "test_extendedcli.moc"
