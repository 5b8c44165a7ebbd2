#include "../search/testdatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// tamvex-cli stats, run as a reader's script runs it.
namespace {
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runCli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8")); // messages in English
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), args);
    process.waitForFinished(60000);
    return Run{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

// Folders two and three deep, both separators, pages at the top and a
// record without content.
std::vector<TestRecord> collection()
{
    return {
        {u"傷寒論．卷一"_qs, u"tcm\\457\\0001.htm"_qs, u"桂枝湯：桂枝三兩，芍藥三兩。"_qs, u"2000-01-09"_qs},
        {u"傷寒論．卷二"_qs, u"tcm\\457\\0002.htm"_qs, u"桂枝加芍藥湯。"_qs, u"2000-01-08"_qs},
        {u"傷寒論．卷三"_qs, u"tcm\\457\\0003.htm"_qs, u"麻黃湯。"_qs, u"2000-01-07"_qs},
        {u"金匱．上"_qs, u"tcm/458/a.htm"_qs, u"芍藥甘草湯，桂枝去芍藥湯。"_qs, u"2000-01-06"_qs},
        {u"金匱．下"_qs, u"tcm\\458\\b.htm"_qs, QVariant(), u"2000-01-05"_qs},
        {u"頂"_qs, u"top.htm"_qs, u"桂枝芍藥"_qs, u"2000-01-03"_qs},
        {u"傷寒論．脈"_qs, u"tcm\\457\\sub\\c.htm"_qs, u"脈浮，宜桂枝湯，芍藥。"_qs, u"2000-01-01"_qs},
    };
}
}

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
    QVERIFY(writeTestDatabase(m_dir.path(), collection()));
}

void TestCliStats::statsLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err"); // what standard error holds
    QTest::newRow("two terms") << QStringList{u"桂枝 芍藥"_qs} << 0
                               << u"tcm\\457\t2\t5\t25\ntcm\\458\t1\t3\t13\n\t1\t2\t4\ntcm\\457\\sub\t1\t2\t11\n"_qs.toUtf8()
                               << QByteArray();
    QTest::newRow("depth 1") << QStringList{u"--depth"_qs, u"1"_qs, u"桂枝 芍藥"_qs} << 0
                             << u"tcm\t4\t10\t49\n\t1\t2\t4\n"_qs.toUtf8() << QByteArray();
    QTest::newRow("depth 0, option after the query") << QStringList{u"芍藥"_qs, u"--depth"_qs, u"0"_qs} << 0
                                                     << u"\t5\t6\t53\n"_qs.toUtf8() << QByteArray();
    QTest::newRow("variants") << QStringList{u"--variants"_qs, u"脉 桂枝"_qs} << 0
                              << u"tcm\\457\\sub\t1\t2\t11\n"_qs.toUtf8() << QByteArray();
    QTest::newRow("extended: only what takes part") << QStringList{u"--extended"_qs, u"桂枝 NEAR/1 芍藥"_qs} << 0
        << u"\t1\t2\t4\ntcm\\457\t1\t2\t25\ntcm\\457\\sub\t1\t2\t11\ntcm\\458\t1\t2\t13\n"_qs.toUtf8() << QByteArray();
    QTest::newRow("empty query: every folder") << QStringList{QString()} << 0
        << u"\t1\t0\t4\ntcm\\457\t3\t0\t25\ntcm\\457\\sub\t1\t0\t11\ntcm\\458\t2\t0\t13\n"_qs.toUtf8() << QByteArray();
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
    const Run run = runCli(QStringList{u"stats"_qs, u"--program-folder"_qs, m_dir.path()} + args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    if (exitCode == 0 || exitCode == 1)
        QCOMPARE(run.err, err);
    else
        QVERIFY2(!run.err.isEmpty() && run.err.contains(err), run.err.constData());
}

QTEST_GUILESS_MAIN(TestCliStats)
#include "test_cli_stats.moc"
