/*
 * Runs tamvex-cli stats through runCli on one folder collection and compares each row's exit code
 * and standard output byte for byte, so the order of lines is checked too. Each line is
 * tab-separated: the folder as a backslash path, then three counts, the last being the folder's
 * characters. For example, tcm\457 shows 25 = 14 + 7 + 4 whether 2 of its 3 records match or the
 * query is empty. The collection is written once and read by every row.
 */
#include "clirun.h"
#include "foldercollection.h"

#include <QTemporaryDir>
#include <QTest>

// tamvex-cli stats, run as a reader's script runs it, on a collection whose
// pages lie in folders: tcm\457 holds 14 + 7 + 4 characters, tcm\458 13 and
// a record without content, the top 4 + 2, tcm\457\sub 11, other 2.

class TestCliStats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void statsLines_data();
    void statsLines();

private:
    QTemporaryDir m_dir;
};

void TestCliStats::initTestCase()
{
    // Written once for all rows of statsLines; no row changes it.
    QVERIFY(writeTestDatabase(m_dir.path(), folderCollection()));
}

void TestCliStats::statsLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // what standard error holds
    QTest::newRow("two terms") << QStringList{u"桂枝 芍藥"_qs} << 0
                               << u"tcm\\457\t2\t5\t25\ntcm\\458\t1\t3\t13\n\t1\t2\t6\ntcm\\457\\sub\t1\t2\t11\n"_qs.toUtf8()
                               << QByteArray();
    // --depth 1 folds folders into their first component: tcm sums tcm\457, tcm\458 and
    // tcm\457\sub, giving 2+1+1 = 4, 5+3+2 = 10 and 25+13+11 = 49. The top level, with an empty
    // folder name, keeps its own line.
    QTest::newRow("depth 1") << QStringList{u"--depth"_qs, u"1"_qs, u"桂枝 芍藥"_qs} << 0
                             << u"tcm\t4\t10\t49\n\t1\t2\t6\n"_qs.toUtf8() << QByteArray();
    // Depth 0 gives one line with an empty folder name: 57 = 49 + 6 + 2 characters, from the tcm
    // folders, the top level and other.
    QTest::newRow("depth 0, option after the query") << QStringList{u"芍藥"_qs, u"--depth"_qs, u"0"_qs} << 0
                                                     << u"\t5\t6\t57\n"_qs.toUtf8() << QByteArray();
    QTest::newRow("variants") << QStringList{u"--variants"_qs, u"脈 桂枝"_qs} << 0
                              << u"tcm\\457\\sub\t1\t2\t11\n"_qs.toUtf8() << QByteArray();
    // Under --extended, tcm\457 falls from 2 and 5 in the two-terms row to 1 and 2.
    QTest::newRow("extended: only what takes part") << QStringList{u"--extended"_qs, u"桂枝 NEAR/1 芍藥"_qs} << 0
        << u"\t1\t2\t6\ntcm\\457\t1\t2\t25\ntcm\\457\\sub\t1\t2\t11\ntcm\\458\t1\t2\t13\n"_qs.toUtf8() << QByteArray();
    // An empty query lists every folder, other among them, with 0 in the second count.
    QTest::newRow("empty query: every folder") << QStringList{QString()} << 0
        << u"\t2\t0\t6\nother\t1\t0\t2\ntcm\\457\t3\t0\t25\ntcm\\457\\sub\t1\t0\t11\ntcm\\458\t2\t0\t13\n"_qs.toUtf8() << QByteArray();
    QTest::newRow("nothing found: the search's message") << QStringList{u"無此"_qs} << 1 << QByteArray()
                                                         << u" 全文檢索搜尋\u3000[ 無此 ]\u3000資料不存在\n"_qs.toUtf8();
    QTest::newRow("malformed extended query") << QStringList{u"--extended"_qs, u"桂枝 NEAR/"_qs} << 2 << QByteArray()
                                              << QByteArray();
    QTest::newRow("unreadable pattern") << QStringList{u"[x"_qs} << 2 << QByteArray() << QByteArray("-2147217913");
    QTest::newRow("depth not a number") << QStringList{u"--depth"_qs, u"x"_qs, u"桂枝"_qs} << 64 << QByteArray()
                                        << QByteArray("--depth takes a number");
    QTest::newRow("negative depth") << QStringList{u"--depth"_qs, u"-1"_qs, u"桂枝"_qs} << 64 << QByteArray()
                                    << QByteArray("--depth takes a number");
    QTest::newRow("unknown option") << QStringList{u"--raw"_qs, u"桂枝"_qs} << 64 << QByteArray() << QByteArray("--raw");
    // A collection that cannot be read is a failure, not an empty answer
    // (the last --program-folder counts).
    QTest::newRow("missing collection") << QStringList{u"--program-folder"_qs, u"/nonexistent-tamvex"_qs, u"桂枝"_qs} << 2
                                        << QByteArray() << QByteArray("/nonexistent-tamvex");
    QTest::newRow("no query") << QStringList{} << 64 << QByteArray() << QByteArray("usage");
}

void TestCliStats::statsLines()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    // The row's arguments come after the test's own --program-folder, so a row that names another
    // folder gives the later one.
    const CliRun run = runCli(QStringList{u"stats"_qs, u"--program-folder"_qs, m_dir.path()} + args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // For exit codes 0 and 1, standard error must equal err exactly. For other codes, err is only
    // a part that must appear, so an empty err just asks for some message.
    if (exitCode == 0 || exitCode == 1)
        QCOMPARE(run.err, err);
    else
        QVERIFY2(!run.err.isEmpty() && run.err.contains(err), run.err.constData());
}

QTEST_GUILESS_MAIN(TestCliStats)
#include "test_cli_stats.moc"
