/*
 * Each test runs the installed tamvex-cli as a separate process and compares its exit code and the
 * exact bytes of its standard output and standard error. Some tests build a collection in a
 * temporary folder, with writeTestDatabase or hand-written page files, and point --program-folder
 * at it. Tests given no folder read the sample collection installed beside the program. The exit
 * codes checked are 0 for success, 1 for a query that yields nothing, 2 for a failure and 64 for a
 * command line the program refuses. Tests that need another environment, a full output device or a
 * terminal on standard error start their own QProcess instead of calling runCli.
 */
#include "pseudoterminal.h"
#include "../search/testdatabase.h"
#include "clirun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

class TestCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statementPrintsThreeLinesExactly_data();
    void statementPrintsThreeLinesExactly();
    void searchPrintsRowsOrMessageOrFailure_data();
    void searchPrintsRowsOrMessageOrFailure();
    void searchUsesItsOwnFolderByDefault();
    void sampleCollectionGivesItsDesignedRows_data();
    void sampleCollectionGivesItsDesignedRows();
    void markWritesTheTemporaryPage_data();
    void markWritesTheTemporaryPage();
    void markTellsEveryFailure_data();
    void markTellsEveryFailure();
    void variantSearchFindsWhatTheTraditionalQueryFinds_data();
    void variantSearchFindsWhatTheTraditionalQueryFinds();
    void variantMarkMarksThePrintedGlyphs();
    void variantsUseTheInstalledTableOnAnyCollection();
    void kwicPrintsTheConcordanceOfTheSampleCollection();
    void kwicQuotesFormulaCellsUnlessRaw();
    void markOnACollectionWithoutItsTmpUsesTheCache();
    void largeCollectionWithoutIndexIsToldOnATerminal();
    void kwicRefusesWhatItCannotDo_data();
    void kwicRefusesWhatItCannotDo();
    void outputThatCannotBeWrittenFails_data();
    void outputThatCannotBeWrittenFails();
};

// statement prints three lines: the mode, the terms as they go into SQL, and the statement itself.
// All three are compared byte for byte, spacing included.
void TestCli::statementPrintsThreeLinesExactly_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QByteArray>("expected");
    // An empty query selects the mod1 mode, which lists every record newest first and has no terms
    // line.
    QTest::newRow("empty") << QString()
        << QByteArray("mod1\n\nselect subject,htm from  maindata order by date desc\n");
    // A leading "+" joins the terms with OR, starting from the always-false 1=2, and adds no
    // ordering.
    QTest::newRow("any term") << u"+發熱 頭痛"_qs
        << u"mod4\n發熱 頭痛\nselect subject,htm from  maindata where 1=2  or content like '%發熱%'   or content like '%頭痛%' \n"_qs.toUtf8();
    // An apostrophe in a term is written as '&chr(39)&' both on the terms line and inside the LIKE
    // pattern.
    QTest::newRow("apostrophe") << u"it's"_qs
        << u"mod3a\nit'&chr(39)&'s\nselect subject,htm from  maindata where 1=1 and content like '%it'&chr(39)&'s%' order by [date] desc \n"_qs.toUtf8();
    // After trimming, a lone "-" leaves no terms: mod3 keeps only its 1=1 and the ordering.
    QTest::newRow("minus alone, trimmed") << u"  - "_qs
        << QByteArray("mod3\n\nselect subject,htm from  maindata where 1=1order by [date] desc \n");
}

void TestCli::statementPrintsThreeLinesExactly()
{
    QFETCH(QString, query);
    QFETCH(QByteArray, expected);
    const CliRun run = runCli({u"statement"_qs, query});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
}

void TestCli::searchPrintsRowsOrMessageOrFailure_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");
    // Rows print as title, a tab, then the page path as stored, Windows backslashes kept.
    QTest::newRow("rows as stored") << u"-發熱"_qs << 0
        << u"溫病 發熱\tbooks\\wen\\p02.htm\n傷寒論 發熱\tp01.htm\n"_qs.toUtf8() << QByteArray();
    // Exit code 1 means no rows. The notice goes to standard error, with the query shown between
    // the brackets.
    QTest::newRow("plus alone: the message") << u"+"_qs << 1 << QByteArray()
        << u" 全文檢索搜尋\u3000[  ]\u3000資料不存在\n"_qs.toUtf8();
    QTest::newRow("apostrophe without match") << u"it's"_qs << 1 << QByteArray()
        << u" 全文檢索搜尋\u3000[ it'&chr(39)&'s ]\u3000資料不存在\n"_qs.toUtf8();
    // A pattern the SQL engine cannot read is a failure (exit 2); standard error only has to
    // contain this code.
    QTest::newRow("unreadable pattern fails") << u"[x"_qs << 2 << QByteArray() << QByteArray("-2147217913");
}

void TestCli::searchPrintsRowsOrMessageOrFailure()
{
    QFETCH(QString, query);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);
    QTemporaryDir dir;
    QVERIFY(writeTestDatabase(dir.path(), standardRecords()));
    const CliRun run = runCli({u"search"_qs, u"--program-folder"_qs, dir.path(), query});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    // Only on failure is standard error matched as a substring, since the code sits inside a
    // longer message. Otherwise it must equal the expected bytes exactly.
    if (exitCode == 2)
        QVERIFY2(run.err.contains(err), run.err.constData());
    else
        QCOMPARE(run.err, err);
}

void TestCli::searchUsesItsOwnFolderByDefault()
{
    // The installation folder holds the sample collection beside the tool.
    const CliRun run = runCli({u"search"_qs, QString()});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.count('\n') >= 40);
}

void TestCli::sampleCollectionGivesItsDesignedRows_data()
{
    QTest::addColumn<QString>("query");
    // An empty list means the expected titles are taken from the list-all search at run time.
    QTest::addColumn<QStringList>("titles"); // empty: compare with the list-all result
    QTest::newRow("all terms, newest first") << u"發熱 頭痛"_qs
        << QStringList{u"麻黃湯證"_qs, u"桂枝湯證"_qs, u"太陽病提綱"_qs, u"本草 石膏"_qs, u"針灸 合谷穴"_qs, u"脈法 浮脈"_qs};
    QTest::newRow("any term, storage order") << u"+發熱 頭痛"_qs
        << QStringList{u"太陽病提綱"_qs, u"桂枝湯證"_qs, u"麻黃湯證"_qs, u"葛根湯證"_qs, u"陽明病潮熱"_qs,
                       u"少陰病反發熱"_qs, u"痙濕暍病"_qs, u"本草 麻黃"_qs, u"本草 柴胡"_qs, u"本草 川芎"_qs,
                       u"本草 石膏"_qs, u"脈法 浮脈"_qs, u"脈法 數脈"_qs, u"脈法 弦脈"_qs, u"針灸 風池穴"_qs,
                       u"針灸 合谷穴"_qs, u"針灸 大椎穴"_qs, u"針灸 百會穴"_qs, u"醫案 the physician's note"_qs,
                       u"醫案 赤色 red"_qs};
    QTest::newRow("apostrophe") << u"it's"_qs << QStringList{u"醫案 the physician's note"_qs};
    QTest::newRow("minus alone lists everything, null content too") << u"-"_qs << QStringList{};
}

void TestCli::sampleCollectionGivesItsDesignedRows()
{
    QFETCH(QString, query);
    QFETCH(QStringList, titles);
    // Keeps the first tab-separated field of each non-empty line, that is, the titles in output
    // order.
    const auto titlesOf = [](const QByteArray &out) {
        QStringList list;
        for (const QString &line : QString::fromUtf8(out).split(u'\n', Qt::SkipEmptyParts))
            list << line.section(u'\t', 0, 0);
        return list;
    };
    const CliRun run = runCli({u"search"_qs, query});
    QCOMPARE(run.exitCode, 0);
    if (titles.isEmpty()) {
        const QStringList all = titlesOf(runCli({u"search"_qs, QString()}).out);
        // The list-all search of the sample collection gives 46 rows, and the newest record is 醫案
        // 赤色 red.
        QCOMPARE(all.size(), 46);
        QCOMPARE(all.first(), u"醫案 赤色 red"_qs);
        titles = all;
    }
    QCOMPARE(titlesOf(run.out), titles);
}

void TestCli::markWritesTheTemporaryPage_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QString>("terms");
    QTest::addColumn<QByteArray>("expected");
    // The page is stored in the collection's Big5 encoding (code page 950), so the marked file is
    // compared as raw bytes.
    const QByteArray fever = QStringEncoder("windows-950")(u"發熱"_qs);
    QTest::newRow("term marked in the page's Big5 bytes")
        << QByteArray("<p>" + fever + "</p>") << u"發熱"_qs << QByteArray("<p><font color=red>" + fever + "</font></p>");
    QTest::newRow("no terms: the page unchanged") << QByteArray("<p>x</p>") << QString() << QByteArray("<p>x</p>");
}

void TestCli::markWritesTheTemporaryPage()
{
    QFETCH(QByteArray, page);
    QFETCH(QString, terms);
    QFETCH(QByteArray, expected);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"books/a"_qs));
    // Only a non-empty page is written to disk.
    if (!page.isEmpty()) {
        QFile file(dir.path() + u"/books/a/p.htm"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(page);
    }
    // The record path is given with backslashes, as the database stores it, and is resolved under
    // the program folder.
    const CliRun run = runCli({u"mark"_qs, u"--program-folder"_qs, dir.path(), u"books\\a\\p.htm"_qs, terms});
    QCOMPARE(run.exitCode, 0);
    // The marked page goes to tmp/TmpVORNAX.htm under the program folder. The test never creates
    // tmp, so mark has to create it.
    QFile temp(dir.path() + u"/tmp/TmpVORNAX.htm"_qs);
    QVERIFY(temp.open(QIODevice::ReadOnly));
    QCOMPARE(temp.readAll(), expected);
}

// What stands where the page or the tmp folder should be.
enum class Obstacle { NoPage, PageIsAFifo, PageLinksToDevZero, PageTooLarge };
// The metatype declaration lets QTest hold Obstacle values in a data column and fetch them.
Q_DECLARE_METATYPE(Obstacle)

void TestCli::markTellsEveryFailure_data()
{
    QTest::addColumn<Obstacle>("obstacle");
    // A substring that standard error must contain.
    QTest::addColumn<QString>("told");
    // How the temporary page must begin, showing that a notice page was still written.
    QTest::addColumn<QByteArray>("tempPageStart");
    QTest::newRow("missing page: a notice page, and said so")
        << Obstacle::NoPage << u"The page file of this record is missing"_qs << QByteArray("<html>");
    QTest::newRow("a FIFO as page: not waited for, a notice page")
        << Obstacle::PageIsAFifo << u"not a regular file"_qs << QByteArray("<html>");
    QTest::newRow("a link to /dev/zero as page: not read, a notice page")
        << Obstacle::PageLinksToDevZero << u"not a regular file"_qs << QByteArray("<html>");
    QTest::newRow("a page beyond the size limit: not read, a notice page")
        << Obstacle::PageTooLarge << u"larger than"_qs << QByteArray("<html>");
}

void TestCli::markTellsEveryFailure()
{
    QFETCH(Obstacle, obstacle);
    QFETCH(QString, told);
    QFETCH(QByteArray, tempPageStart);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(u"books/a"_qs));
    const QString page = dir.path() + u"/books/a/p.htm"_qs;
    switch (obstacle) {
    case Obstacle::NoPage:
        break;
    case Obstacle::PageIsAFifo:
        // A FIFO with no writer would block anyone who opened it to read, so the program must turn
        // it away without opening it.
        QCOMPARE(QProcess::execute(u"mkfifo"_qs, {page}), 0);
        break;
    case Obstacle::PageLinksToDevZero:
        // /dev/zero never ends; the link must be refused rather than followed and read.
        QVERIFY(QFile::link(u"/dev/zero"_qs, page));
        break;
    case Obstacle::PageTooLarge: {
        QFile file(page);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One byte past 256 MiB, just over the size limit.
        QVERIFY(file.resize((qint64(256) << 20) + 1)); // sparse: no disk used
        break;
    }
    }
    const CliRun run = runCli({u"mark"_qs, u"--program-folder"_qs, dir.path(), u"books\\a\\p.htm"_qs, u"x"_qs});
    // Every obstacle fails with exit 2, yet a notice page is still written in place of the marked
    // page.
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(QString::fromUtf8(run.err).contains(told), run.err.constData());
    QFile temp(dir.path() + u"/tmp/TmpVORNAX.htm"_qs);
    QVERIFY(temp.open(QIODevice::ReadOnly));
    QVERIFY(temp.readAll().startsWith(tempPageStart));
}

// The sample collection in the installation folder, with its generated
// variant table and its edits.
void TestCli::variantSearchFindsWhatTheTraditionalQueryFinds_data()
{
    QTest::addColumn<QString>("query");
    // The traditional query is run without --variants and is the reference result.
    QTest::addColumn<QString>("traditional"); // searched exactly
    QTest::newRow("simplified herb") << u"黄耆"_qs << u"黃耆"_qs;
    QTest::newRow("simplified symptoms") << u"头痛 发热"_qs << u"頭痛 發熱"_qs;
    QTest::newRow("simplified pulse") << u"-脉浮"_qs << u"-脈浮"_qs;
    // The variant query must find records printed with either form, so the reference asks for any
    // of the two.
    QTest::newRow("variant needle") << u"+鍼"_qs << u"+針 鍼"_qs;
    QTest::newRow("both printed forms of bi") << u"+痹"_qs << u"+痺 痹"_qs;
    // The reference carries the form the collection prints, 咳, in place of 欬.
    QTest::newRow("a form the collection does not print") << u"欬"_qs << u"咳"_qs;
    // These last rows check that the table does not merge characters into classes they do not
    // share.
    QTest::newRow("后 is not widened to 後") << u"后"_qs << u"后"_qs;
    QTest::newRow("症 is not 證") << u"症"_qs << u"症"_qs;
    QTest::newRow("芪 is not 耆") << u"黄芪"_qs << u"黃芪"_qs;
}

void TestCli::variantSearchFindsWhatTheTraditionalQueryFinds()
{
    QFETCH(QString, query);
    QFETCH(QString, traditional);
    const CliRun variant = runCli({u"search"_qs, u"--variants"_qs, query});
    const CliRun exact = runCli({u"search"_qs, traditional});
    QCOMPARE(variant.exitCode, exact.exitCode);
    QCOMPARE(variant.out, exact.out);
    // An exit of 0 must come with rows, so two empty outputs cannot pass as a match.
    if (exact.exitCode == 0)
        QVERIFY(!exact.out.isEmpty());
    // The concordance reads the terms as the search does, and its hit
    // column shows the forms printed.
    const CliRun variantLines = runCli({u"kwic"_qs, u"--variants"_qs, query});
    const CliRun exactLines = runCli({u"kwic"_qs, traditional});
    QCOMPARE(variantLines.exitCode, exactLines.exitCode);
    // kwic must give the same lines with and without --variants, so its hit column shows the
    // glyphs as printed, not as queried.
    QCOMPARE(variantLines.out, exactLines.out);
}

void TestCli::variantMarkMarksThePrintedGlyphs()
{
    QTemporaryDir dir;
    // The variant class list and the edits are copied next to the page, so mark --variants finds
    // them in the program folder.
    for (const QString &name : {u"variant-classes.txt"_qs, u"variant-edits.txt"_qs})
        QVERIFY(QFile::copy(QStringLiteral(TAMVEX_INSTALL_DIR "/") + name, dir.path() + u"/"_qs + name));
    QStringEncoder big5("windows-950");
    QFile page(dir.path() + u"/p.htm"_qs);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(big5(u"<p>黃耆、脈、後</p>"_qs));
    page.close();
    const CliRun run = runCli({u"mark"_qs, u"--variants"_qs, u"--program-folder"_qs, dir.path(), u"p.htm"_qs, u"黄耆 脉 后"_qs});
    QCOMPARE(run.exitCode, 0);
    QFile temp(dir.path() + u"/tmp/TmpVORNAX.htm"_qs);
    QVERIFY(temp.open(QIODevice::ReadOnly));
    // 黄耆 and 脉 match the printed 黃耆 and 脈 and are marked. 后 is not widened to 後, so 後 stays bare.
    QCOMPARE(temp.readAll(), big5(u"<p><font color=red>黃耆</font>、<font color=red>脈</font>、後</p>"_qs));
}

// A collection kept elsewhere: the table installed beside the programs is
// used, and the collection's own edits add to it.
void TestCli::variantsUseTheInstalledTableOnAnyCollection()
{
    QTemporaryDir dir;
    // The temporary folder is empty, so the only variant table is the installed one. The statement
    // shows 脉's class as a bracket expression.
    const QStringList args{u"statement"_qs, u"--variants"_qs, u"--program-folder"_qs, dir.path(), u"脉"_qs};
    const CliRun installed = runCli(args);
    QCOMPARE(installed.exitCode, 0);
    QVERIFY2(QString::fromUtf8(installed.out).contains(u"[脉脈衇]"_qs), installed.out.constData());
    QFile edits(dir.path() + u"/variant-edits.txt"_qs);
    QVERIFY(edits.open(QIODevice::WriteOnly));
    // A leading "-" in the collection's edits takes 衇 out of 脉's class, which leaves [脉脈].
    edits.write(u"-脉衇\n"_qs.toUtf8());
    edits.close();
    const CliRun edited = runCli(args);
    QCOMPARE(edited.exitCode, 0);
    QVERIFY2(QString::fromUtf8(edited.out).contains(u"[脉脈]"_qs), edited.out.constData());
}

void TestCli::kwicPrintsTheConcordanceOfTheSampleCollection()
{
    // With width 4, each context holds at most four characters, counted as code points through
    // toUcs4.
    const CliRun run = runCli({u"kwic"_qs, u"--width"_qs, u"4"_qs, u"桂枝"_qs});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
    // Splitting on LF leaves an empty last element only when the output ends in LF.
    QCOMPARE(lines.last(), QString()); // every line ends in LF
    QCOMPARE(lines.first(), u"醫案 療效記數\tyian06.htm\t二，改用\t桂枝\t加附子湯"_qs);
    // The records in the search's order, each line five fields, the hit as matched.
    QStringList titles;
    for (const QString &line : lines.mid(0, lines.size() - 1)) {
        const QStringList fields = line.split(u'\t');
        QCOMPARE(fields.size(), 5);
        QCOMPARE(fields.at(3), u"桂枝"_qs);
        QVERIFY(fields.at(2).toUcs4().size() <= 4 && fields.at(4).toUcs4().size() <= 4);
        // A record with several hits prints several lines in a row, so a title is added only when
        // it changes. The list then matches the search's one row per record.
        if (titles.isEmpty() || titles.last() != fields.at(0))
            titles << fields.at(0);
    }
    QStringList searched;
    for (const QString &row : QString::fromUtf8(runCli({u"search"_qs, u"桂枝"_qs}).out).split(u'\n', Qt::SkipEmptyParts))
        searched << row.section(u'\t', 0, 0);
    QCOMPARE(titles, searched);
    // A wildcard shows what it matched; "+" reads in storage order.
    const CliRun any = runCli({u"kwic"_qs, u"--width"_qs, u"2"_qs, u"+it_s r[e]d"_qs});
    QCOMPARE(any.exitCode, 0);
    QCOMPARE(any.out, u"醫案 the physician's note\tyian01.htm\t。 \tit's\t t\n醫案 赤色 red\tyian08.htm\t色 \tred\t 小\n醫案 赤色 red\tyian08.htm\t之 \tred\t，吾\n"_qs.toUtf8());
}

void TestCli::kwicRefusesWhatItCannotDo_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("err");
    // A term that is only a space counts as none and gives exit 1, as a query without occurrences
    // does.
    QTest::newRow("no term") << QStringList{u"kwic"_qs, u" "_qs} << 1 << QByteArray("no term");
    QTest::newRow("no occurrence") << QStringList{u"kwic"_qs, u"麒麟竭"_qs} << 1 << QByteArray("no occurrence");
    QTest::newRow("unreadable term") << QStringList{u"kwic"_qs, u"[x"_qs} << 2 << QByteArray("-2147217913");
    // A missing database is a failure, and the message names the file expected at FOLDER/jst.mdb.
    QTest::newRow("missing database") << QStringList{u"kwic"_qs, u"--program-folder"_qs, u"/nonexistent"_qs, u"x"_qs}
                                      << 2 << QByteArray("/nonexistent/jst.mdb");
    // Exit 64 marks a command line that is refused before any search runs.
    QTest::newRow("width not a number") << QStringList{u"kwic"_qs, u"--width"_qs, u"x"_qs, u"桂枝"_qs} << 64
                                        << QByteArray("--width");
    QTest::newRow("no query") << QStringList{u"kwic"_qs} << 64 << QByteArray("usage");
    // Every command reads its command line alike.
    QTest::newRow("search, unknown option") << QStringList{u"search"_qs, u"--bogus"_qs, u"x"_qs} << 64
                                            << QByteArray("tamvex-cli search: unknown option '--bogus'.\nusage:");
    QTest::newRow("kwic, unknown option") << QStringList{u"kwic"_qs, u"--bogus"_qs, u"x"_qs} << 64
                                          << QByteArray("tamvex-cli kwic: unknown option '--bogus'.\nusage:");
    QTest::newRow("index, an operand") << QStringList{u"index"_qs, u"x"_qs} << 64 << QByteArray("usage:");
    QTest::newRow("mark, one operand") << QStringList{u"mark"_qs, u"p.htm"_qs} << 64 << QByteArray("usage:");
    // An option given last with no value following it is refused as well.
    QTest::newRow("folder without its value") << QStringList{u"search"_qs, u"x"_qs, u"--program-folder"_qs} << 64
                                              << QByteArray("--program-folder needs a value");
}

// A script that sends the rows to a full disk is told that they were not
// written, and the exit code says so.
void TestCli::outputThatCannotBeWrittenFails_data()
{
    // Each command that prints rows must notice that standard output is lost.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("search") << QStringList{u"search"_qs, QString()};
    QTest::newRow("kwic") << QStringList{u"kwic"_qs, u"桂枝"_qs};
    QTest::newRow("statement") << QStringList{u"statement"_qs, u"桂枝"_qs};
}

void TestCli::outputThatCannotBeWrittenFails()
{
    QFETCH(QStringList, args);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    process.setProcessEnvironment(env);
    // Writes to /dev/full fail with ENOSPC ("No space left on device"), which standard error must
    // report together with exit 2.
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), args);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
    const QByteArray err = process.readAllStandardError();
    QVERIFY2(err.contains("the output could not be written whole: No space left on device"), err.constData());
}

void TestCli::kwicRefusesWhatItCannotDo()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, err);
    const CliRun run = runCli(args);
    QCOMPARE(run.exitCode, exitCode);
    // No refusal prints anything on standard output.
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.contains(err), run.err.constData());
}
// A title or context that a spreadsheet would run as a formula gets an
// apostrophe; --raw gives the text as it is, for scripts.
void TestCli::kwicQuotesFormulaCellsUnlessRaw()
{
    QTemporaryDir dir;
    // A single record whose title and content begin with "=" and "-", characters a spreadsheet
    // would take as the start of a formula.
    QVERIFY(writeTestDatabase(dir.path(), {{u"=HYPERLINK(\"http://x/\"&A1)"_qs, u"p.htm"_qs, u"-桂枝湯"_qs,
                                             u"1990-01-01 00:00:00"_qs}}));
    const QStringList kwic{u"kwic"_qs, u"--program-folder"_qs, dir.path(), u"桂枝"_qs};
    const CliRun quoted = runCli(kwic);
    QCOMPARE(quoted.exitCode, 0);
    // The title and the left context "-" each get a leading apostrophe. The hit and the right
    // context need none and stay as they are.
    QCOMPARE(quoted.out, u"'=HYPERLINK(\"http://x/\"&A1)\tp.htm\t'-\t桂枝\t湯\n"_qs.toUtf8());
    // --raw is placed before the remaining arguments.
    const CliRun raw = runCli(QStringList{u"kwic"_qs, u"--raw"_qs} + kwic.mid(1));
    QCOMPARE(raw.exitCode, 0);
    QCOMPARE(raw.out, u"=HYPERLINK(\"http://x/\"&A1)\tp.htm\t-\t桂枝\t湯\n"_qs.toUtf8());
}

// Where DIR/tmp cannot be written, the marked page goes to the work folder
// the window uses (the reader's cache), its path on standard output, exit 0;
// what stands at DIR/tmp is left alone. A writable tmp is used as before,
// with nothing printed.
void TestCli::markOnACollectionWithoutItsTmpUsesTheCache()
{
    QTemporaryDir dir;
    QTemporaryDir cache;
    QStringEncoder big5("windows-950");
    QFile page(dir.path() + u"/p.htm"_qs);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.write(big5.encode(u"<p>發熱</p>"_qs));
    page.close();
    // Unlike runCli, this run sets XDG_CACHE_HOME, so the cache the program falls back to is a
    // temporary folder. LC_ALL is not changed here.
    const auto mark = [&] {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"),
                      {u"mark"_qs, u"--program-folder"_qs, dir.path(), u"p.htm"_qs, u"發熱"_qs});
        process.waitForFinished(60000);
        return CliRun{process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
    };
    const QByteArray marked = big5.encode(u"<p><font color=red>發熱</font></p>"_qs);
    // While tmp is writable, the page goes there and nothing is printed.
    const CliRun own = mark();
    QCOMPARE(own.exitCode, 0);
    QCOMPARE(own.out, QByteArray());
    QFile ownPage(dir.path() + u"/tmp/TmpVORNAX.htm"_qs);
    QVERIFY(ownPage.open(QIODevice::ReadOnly));
    QCOMPARE(ownPage.readAll(), marked);
    ownPage.close();

    // tmp becomes a file (as a read-only folder, it cannot be written).
    QVERIFY(QDir(dir.path() + u"/tmp"_qs).removeRecursively());
    // A plain file named tmp stops the program from making or using a tmp folder.
    QFile tmp(dir.path() + u"/tmp"_qs);
    QVERIFY(tmp.open(QIODevice::WriteOnly));
    tmp.write("a file");
    tmp.close();
    const CliRun cached = mark();
    QCOMPARE(cached.exitCode, 0);
    QVERIFY2(cached.err.isEmpty(), cached.err.constData());
    // The printed path must lie under CACHE/tamvex/ and end in TmpVORNAX.htm.
    const QString written = QString::fromUtf8(cached.out).trimmed();
    QVERIFY2(written.startsWith(cache.path() + u"/tamvex/"_qs) && written.endsWith(u"/TmpVORNAX.htm"_qs),
             cached.out.constData());
    QFile cachedPage(written);
    QVERIFY(cachedPage.open(QIODevice::ReadOnly));
    // Written away from its collection, the page names where its own
    // relative references lead.
    const QByteArray cachedBytes = cachedPage.readAll();
    // The cached page is the marked page preceded by a base element.
    QVERIFY2(cachedBytes.startsWith("<base href=") && cachedBytes.endsWith(marked), cachedBytes.constData());
    QVERIFY(tmp.open(QIODevice::ReadOnly));
    // The file standing at tmp must be left as it was.
    QCOMPARE(tmp.readAll(), QByteArray("a file"));
}

// A large collection without an index: a reader at a terminal is told once
// how to make one; a script's log is not; once the index is kept, nothing.
void TestCli::largeCollectionWithoutIndexIsToldOnATerminal()
{
    QTemporaryDir dir;
    // make_collection.py builds a collection in the folder; exit 0 is required before the test
    // goes on.
    QCOMPARE(QProcess::execute(u"/usr/bin/python3"_qs,
                               {QStringLiteral(TAMVEX_SOURCE_DIR "/collection/make_collection.py"), dir.path()}),
             0);
    // Past the size of a large collection; SQLite reads the pages its header
    // counts and never the zeros after them.
    QFile database(dir.path() + u"/jst.mdb"_qs);
    // The file is grown to 60 MiB; the new bytes are zeros.
    QVERIFY(database.resize(qint64(60) << 20));
    const QStringList search{u"search"_qs, u"--program-folder"_qs, dir.path(), u"發熱"_qs};
    // Runs the program with standard error duplicated onto a pseudoterminal's slave, so the
    // program sees a terminal there. Standard error is read back from the terminal, not from a
    // pipe.
    const auto onTerminal = [](const QStringList &args) {
        PseudoTerminal terminal;
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        process.setProcessEnvironment(env);
        const int slave = terminal.slave();
        // The modifier runs in the child before the program starts, so only the child's standard
        // error is redirected.
        process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
        process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), args);
        process.waitForFinished(120000);
        return CliRun{process.exitCode(), process.readAllStandardOutput(), terminal.text()};
    };
    const CliRun told = onTerminal(search);
    QCOMPARE(told.exitCode, 0);
    QVERIFY(!told.out.isEmpty());
    // The advice to run tamvex-cli index appears once and names the collection's folder.
    QCOMPARE(told.err.count("tamvex-cli index"), 1);
    QVERIFY2(told.err.contains(dir.path().toUtf8()), told.err.constData());
    // Through runCli, standard error is a pipe: the rows are the same, with no advice.
    const CliRun logged = runCli(search);
    QCOMPARE(logged.out, told.out);
    QVERIFY2(!logged.err.contains("index"), logged.err.constData());
    // Once the index is made, even a terminal gets no advice and the rows do not change.
    QCOMPARE(runCli({u"index"_qs, u"--program-folder"_qs, dir.path()}).exitCode, 0);
    const CliRun indexed = onTerminal(search);
    QCOMPARE(indexed.out, told.out);
    QVERIFY2(!indexed.err.contains("index"), indexed.err.constData());
}

QTEST_GUILESS_MAIN(TestCli)
#include "test_cli.moc"
