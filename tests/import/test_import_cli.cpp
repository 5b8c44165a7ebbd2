/*
 * Runs the installed tamvex-cli as a separate process and checks its exit codes and the lines it
 * prints. The first case imports a folder of two text books and then runs index, search and mark
 * on the resulting collection. Those steps must come in that order, because each one reads what
 * import wrote. The data-driven case builds one import command line per row over a small folder.
 * It then compares the exit code, and looks for an expected message in either output stream.
 */
#include "importfixtures.h"

#include <QDir>
#include <QProcess>
#include <QStringDecoder>
#include <QTest>

using namespace ImportFixtures;

namespace {
// Result of one run; exitCode stays -1 unless QProcess reports one, and both streams are decoded
// as UTF-8.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Waits up to 120 seconds for the program from the install folder to finish, then collects its
// exit code and everything it wrote to both streams.
Run cli(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LC_ALL"_qs, u"en_US.UTF-8"_qs); // messages in English, which the cases read
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), args);
    process.waitForFinished(120000);
    return Run{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
               QString::fromUtf8(process.readAllStandardError())};
}

// Two volume headings, each followed by one line, so an automatic split yields the "2 records" the
// first case expects.
const QString Shanghan = u"卷一\n太陽之為病，脈浮，頭項強痛而惡寒。\n卷二\n陽明之為病，胃家實是也。"_qs;
}

class TestImportCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importedBooksAreSearchedMarkedAndIndexed();
    void exitCodeTellsWhatWentIn_data();
    void exitCodeTellsWhatWentIn();
};

void TestImportCli::importedBooksAreSearchedMarkedAndIndexed()
{
    QTemporaryDir dir;
    const QString books = dir.filePath(u"books"_qs);
    const QString collection = dir.filePath(u"collection"_qs);
    QDir().mkpath(books);
    // Code page 950 bytes with no mark, so import has to detect the encoding; the output line
    // names the one it found.
    QVERIFY(writeFile(books + u"/傷寒論.txt"_qs, encoded(Shanghan, "windows-950")));
    QVERIFY(writeFile(books + u"/藥.txt"_qs, u"黄耆三兩，桂枝二兩。"_qs.toUtf8())); // 黄 is not in code page 950
    const Run imported = cli({u"import"_qs, u"--into"_qs, collection, books});
    QCOMPARE(imported.exitCode, 0);
    QVERIFY2(imported.out.contains(u"imported  "_qs + books + u"/傷寒論.txt -> 傷寒論 (2 records, windows-950)"_qs),
             qPrintable(imported.out));
    QVERIFY(imported.out.contains(u"1 character outside code page 950 written as references"_qs));
    QVERIFY(imported.err.isEmpty()); // no progress bar when standard error is no terminal
    QVERIFY(QFile::exists(collection + u"/Help.htm"_qs)); // the window's first page

    // The kept index fits the file as it is now: "index" finds nothing to build.
    QVERIFY(!QDir(collection + u"/tmp"_qs).entryList({u"tamvex-index-*.idx"_qs}).isEmpty());
    // The index step exits 0, and there is still exactly one index file, so it built no second
    // one.
    QCOMPARE(cli({u"index"_qs, u"--program-folder"_qs, collection}).exitCode, 0);
    QCOMPARE(QDir(collection + u"/tmp"_qs).entryList({u"tamvex-index-*.idx"_qs}).size(), 1);

    const Run found = cli({u"search"_qs, u"--program-folder"_qs, collection, u"-脈浮 惡寒"_qs});
    QCOMPARE(found.exitCode, 0);
    // One line per record: the subject (book, full-width dot, volume heading), a tab, then the
    // page path with a backslash separator.
    QCOMPARE(found.out, u"傷寒論．卷一\t傷寒論\\0001.htm\n"_qs);
    QCOMPARE(cli({u"search"_qs, u"--program-folder"_qs, collection, u"黄耆"_qs}).out, u"藥\t藥\\0001.htm\n"_qs);
    // An empty query lists every record: both volumes of the Big5 book, then the single record of
    // the UTF-8 book.
    const Run all = cli({u"search"_qs, u"--program-folder"_qs, collection, QString()});
    QCOMPARE(all.out, u"傷寒論．卷一\t傷寒論\\0001.htm\n傷寒論．卷二\t傷寒論\\0002.htm\n藥\t藥\\0001.htm\n"_qs);

    // mark writes the marked page to tmp/TmpVORNAX.htm in code page 950, so the check decodes it
    // that way before looking for the red font tag.
    QCOMPARE(cli({u"mark"_qs, u"--program-folder"_qs, collection, u"傷寒論\\0002.htm"_qs, u"胃家實"_qs}).exitCode, 0);
    QFile page(collection + u"/tmp/TmpVORNAX.htm"_qs);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString marked = QStringDecoder("windows-950").decode(page.readAll());
    QVERIFY(marked.contains(u"<p>陽明之為病，<font color=red>胃家實</font>是也。</p>"_qs));
}

// options is empty, the token "into-a-file", or "--option=value", which is split into two
// arguments. The exit codes seen are 0 when all went in, 1 when some file was skipped or
// unreadable, 2 when the collection cannot be written and 64 for bad arguments.
void TestImportCli::exitCodeTellsWhatWentIn_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");
    QTest::newRow("all in") << QStringList{u"a.txt"_qs} << QString() << 0 << u"1 imported"_qs;
    QTest::newRow("an empty file skipped") << QStringList{u"a.txt"_qs, u"empty.txt"_qs} << QString() << 1
                                           << u"empty.txt: the file is empty"_qs;
    QTest::newRow("a missing source") << QStringList{u"a.txt"_qs, u"nothere.txt"_qs} << QString() << 1
                                      << u"there is no such file or folder"_qs;
    QTest::newRow("collection cannot be written") << QStringList{u"a.txt"_qs} << u"into-a-file"_qs << 2
                                                  << u"Cannot make the folder"_qs;
    QTest::newRow("unknown encoding") << QStringList{u"a.txt"_qs} << u"--encoding=no-such"_qs << 64
                                      << u"unknown encoding no-such"_qs;
    QTest::newRow("invalid split rule") << QStringList{u"a.txt"_qs} << u"--split=(unclosed"_qs << 64
                                        << u"--split takes auto, none or a regular expression"_qs;
    QTest::newRow("named encoding that does not fit") << QStringList{u"a.txt"_qs} << u"--encoding=UTF-8"_qs << 1
                                                      << u"cannot be read as UTF-8"_qs;
}

void TestImportCli::exitCodeTellsWhatWentIn()
{
    QFETCH(QStringList, files);
    QFETCH(QString, options);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // a.txt is GB18030, so the "all in" row relies on detection, while the UTF-8 row must fail to
    // decode it.
    QVERIFY(writeFile(dir.filePath(u"a.txt"_qs), encoded(Shanghan, "GB18030")));
    QVERIFY(writeFile(dir.filePath(u"empty.txt"_qs), QByteArray()));
    QStringList args{u"import"_qs, u"--into"_qs, dir.filePath(u"collection"_qs)};
    // args[2] is the --into value; putting the collection under a.txt, a regular file, makes the
    // folder impossible to create.
    if (options == u"into-a-file"_qs)
        args[2] = dir.filePath(u"a.txt/collection"_qs);
    else if (!options.isEmpty())
        args << options.section(u'=', 0, 0) << options.section(u'=', 1);
    for (const QString &file : files)
        args << dir.filePath(file);
    const Run run = cli(args);
    QCOMPARE(run.exitCode, exitCode);
    // A message may come on either stream, so both are searched; on failure the combined output is
    // printed.
    QVERIFY2((run.out + run.err).contains(message), qPrintable(run.out + run.err));
}

QTEST_GUILESS_MAIN(TestImportCli)
#include "test_import_cli.moc"
