// Where the programs keep their work and which collection the desktop
// program opens.

#include "desktoparguments.h"
#include "workfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

class TestProgramArguments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void desktopArguments_data();
    void desktopArguments();
    void workFolderIsTmpWhereverItCanBe_data();
    void workFolderIsTmpWhereverItCanBe();
    void workFolderOfAReadOnlyFolderIsInTheCache();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_cache;
};

void TestProgramArguments::initTestCase()
{
    // Pointing the cache at m_cache before any test makes cacheWorkFolder land there, which
    // workFolderIsTmpWhereverItCanBe checks with startsWith(m_cache.path()).
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cache.path()));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("collection")));
    // This jst.mdb is made as a folder, for the row where a path named jst.mdb is not a file.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("other/jst.mdb")));
    // Opening for writing creates an empty jst.mdb. The rows below accept this folder, so an empty
    // file is enough here.
    QFile database(m_dir.filePath(QStringLiteral("collection/jst.mdb")));
    QVERIFY(database.open(QIODevice::WriteOnly));
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("empty")));
}

void TestProgramArguments::desktopArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("error");
    const QString collection = m_dir.filePath(QStringLiteral("collection"));
    // With no arguments, programFolder stays empty and there is no error.
    QTest::newRow("none: the program's own folder") << QStringList() << QString() << false;
    QTest::newRow("--program-folder DIR") << QStringList{QStringLiteral("--program-folder"), collection} << collection
                                          << false;
    QTest::newRow("a folder, as a file manager opens it") << QStringList{collection} << collection << false;
    // A path to the jst.mdb file is turned into the folder that holds it, matching the
    // plain-folder row.
    QTest::newRow("its jst.mdb: the folder that holds it")
        << QStringList{collection + QStringLiteral("/jst.mdb")} << collection << false;
    QTest::newRow("a folder that does not exist")
        << QStringList{QStringLiteral("--program-folder"), m_dir.filePath(QStringLiteral("none"))} << QString() << true;
    QTest::newRow("--program-folder without DIR") << QStringList{QStringLiteral("--program-folder")} << QString()
                                                  << true;
    // An empty string after --program-folder is refused, the same as the option with nothing after
    // it.
    QTest::newRow("an empty DIR") << QStringList{QStringLiteral("--program-folder"), QString()} << QString() << true;
    QTest::newRow("an unknown option") << QStringList{QStringLiteral("--bogus")} << QString() << true;
    QTest::newRow("two paths") << QStringList{collection, collection} << QString() << true;
    const QString empty = m_dir.filePath(QStringLiteral("empty"));
    QTest::newRow("a folder without jst.mdb") << QStringList{QStringLiteral("--program-folder"), empty} << QString()
                                              << true;
    QTest::newRow("a folder without jst.mdb, as a file manager opens it") << QStringList{empty} << QString() << true;
    // --help gives neither a folder nor an error.
    QTest::newRow("--help is no folder") << QStringList{QStringLiteral("--help")} << QString() << false;
    QTest::newRow("a jst.mdb that is a folder: said, not taken as the collection")
        << QStringList{m_dir.filePath(QStringLiteral("other/jst.mdb"))} << QString() << true;
}

void TestProgramArguments::desktopArguments()
{
    QFETCH(QStringList, args);
    QFETCH(QString, folder);
    QFETCH(bool, error);
    const DesktopArguments parsed = parseDesktopArguments(args);
    QCOMPARE(parsed.programFolder, folder);
    // error is checked only as empty or not; only one row checks its wording.
    QCOMPARE(!parsed.error.isEmpty(), error);
    // Only a lone path is the form of a file manager's "Open with".
    QCOMPARE(parsed.pathOnly, args.size() == 1 && !args.first().startsWith(QLatin1Char('-')));
    // A folder without a collection is told with the file it lacks.
    if (qstrcmp(QTest::currentDataTag(), "a folder without jst.mdb") == 0)
        QVERIFY2(parsed.error.contains(m_dir.filePath(QStringLiteral("empty/jst.mdb"))), qPrintable(parsed.error));
}

void TestProgramArguments::workFolderIsTmpWhereverItCanBe_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("ownTmp");
    // No tmp yet: workFolder still answers folder/tmp but does not create it, which is why the
    // later isDir check expects false.
    QTest::newRow("no tmp yet: tmp, not made") << QString() << true;
    QTest::newRow("a tmp folder") << QStringLiteral("folder") << true;
    // A file named tmp blocks the program's own folder, so the work goes to the per-collection
    // cache folder.
    QTest::newRow("a file named tmp: the cache") << QStringLiteral("file") << false;
}

void TestProgramArguments::workFolderIsTmpWhereverItCanBe()
{
    QFETCH(QString, setup);
    QFETCH(bool, ownTmp);
    QTemporaryDir folder;
    const QString tmp = folder.path() + QStringLiteral("/tmp");
    if (setup == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(tmp));
    if (setup == QLatin1String("file"))
        QVERIFY(QFile(tmp).open(QIODevice::WriteOnly));
    const QString work = workFolder(folder.path());
    QCOMPARE(work, ownTmp ? tmp : cacheWorkFolder(folder.path()));
    // workFolder leaves the collection folder as it found it: tmp is a folder only when the setup
    // made one.
    QCOMPARE(QFileInfo(tmp).isDir(), setup == QLatin1String("folder"));
    QVERIFY(work.startsWith(ownTmp ? folder.path() : m_cache.path()));
    // Only the cache folder is created by workFolder; an own tmp may still be absent.
    QVERIFY(ownTmp || QFileInfo(work).isDir());
}

void TestProgramArguments::workFolderOfAReadOnlyFolderIsInTheCache()
{
    // A bind mount needs root, so other users skip this test.
    if (::geteuid() != 0)
        QSKIP("needs root for a read-only bind mount");
    QTemporaryDir folder;
    const QString path = folder.path();
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), path, path}) != 0)
        QSKIP("mount refused");
    // The folder is bound onto itself and then remounted read-only, so workFolder sees a folder it
    // cannot write in. The result of the remount is not checked.
    QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), path});
    const QString work = workFolder(path);
    // The mount is undone before the checks, so a failing QCOMPARE, which returns at once, does
    // not leave it mounted.
    QProcess::execute(QStringLiteral("umount"), {path});
    QCOMPARE(work, cacheWorkFolder(path));
    QVERIFY(QFileInfo(work).isDir());
    // Another collection gets a folder of its own.
    QVERIFY(cacheWorkFolder(m_dir.filePath(QStringLiteral("collection"))) != work);
}

QTEST_GUILESS_MAIN(TestProgramArguments)
#include "test_program_arguments.moc"
