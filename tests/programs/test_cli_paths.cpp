// Collection folders whose paths a QString cannot carry or the system cannot
// take in one call: a name that is not UTF-8 (a Big5-named folder from
// another system) and a path longer than PATH_MAX. tamvex-cli reaches them
// by the system's bytes; where the database engine still cannot open a
// path, the message says why instead of advising a new installation.

#include "../search/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The tool run by a shell, so that the folder's bytes reach it as they are:
// $FOLDER is the folder given as printf's format.
Run runInShell(const QByteArray &folderFormat, const QString &command)
{
    QProcess shell;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FOLDER_FORMAT"), QString::fromLatin1(folderFormat));
    environment.insert(QStringLiteral("CLI"), QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    shell.setProcessEnvironment(environment);
    shell.start(QStringLiteral("/bin/bash"), {QStringLiteral("-c"), QStringLiteral("FOLDER=\"$(printf \"$FOLDER_FORMAT\")\"; ") + command});
    if (!shell.waitForFinished(60000))
        shell.kill();
    return Run{shell.exitCode(), shell.readAllStandardOutput(), shell.readAllStandardError()};
}

// Makes the folder (by its bytes, one component at a time past PATH_MAX)
// and copies the test database into it.
bool makeCollection(const QByteArray &folder, const QString &database)
{
    int at = ::open("/", O_RDONLY | O_DIRECTORY);
    for (const QByteArray &part : folder.split('/')) {
        if (part.isEmpty())
            continue;
        ::mkdirat(at, part.constData(), 0755);
        const int next = ::openat(at, part.constData(), O_RDONLY | O_DIRECTORY);
        ::close(at);
        at = next;
        if (at < 0)
            return false;
    }
    QFile source(database);
    const int out = ::openat(at, "jst.mdb", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::close(at);
    if (out < 0 || !source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = source.readAll();
    const bool ok = ::write(out, bytes.constData(), std::size_t(bytes.size())) == bytes.size();
    ::close(out);
    return ok;
}
}

class TestCliPaths : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void foldersTheSystemNamesAreSearched_data();
    void foldersTheSystemNamesAreSearched();
    void aWalFileBesideADeepDatabaseIsExplained();
    void cleanupTestCase();

private:
    QTemporaryDir m_dir;
    QString m_database;
};

void TestCliPaths::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeTestDatabase(m_dir.path(), standardRecords()));
    m_database = m_dir.path() + QStringLiteral("/jst.mdb");
}

void TestCliPaths::foldersTheSystemNamesAreSearched_data()
{
    QTest::addColumn<QByteArray>("name"); // below the test's folder, as printf's format
    QTest::newRow("a name that is not UTF-8") << QByteArray("bad\\377name\\244\\244");
    // Longer than SQLite's own file layer takes (512 bytes).
    QTest::newRow("a path of over 600 bytes")
        << QByteArray(200, 'e') + "/" + QByteArray(200, 'e') + "/" + QByteArray(200, 'e');
    QByteArray deep;
    for (int i = 0; i < 22; ++i)
        deep += (i ? "/" : "") + QByteArray(200, 'd');
    QTest::newRow("a path beyond PATH_MAX, in a short-named folder") << deep;
}

void TestCliPaths::foldersTheSystemNamesAreSearched()
{
    QFETCH(QByteArray, name);
    const QByteArray format = QFile::encodeName(m_dir.path()) + "/" + name;
    // The folder's bytes as printf makes them from the format.
    QByteArray folder = format;
    folder.replace("\\377", "\xff").replace("\\244", "\xa4");
    QVERIFY(makeCollection(folder, m_database));
    const Run scan = runInShell(QByteArray(), QStringLiteral("\"$CLI\" search --program-folder '%1' 發熱").arg(m_dir.path()));
    QCOMPARE(scan.exitCode, 0);
    QVERIFY(!scan.out.isEmpty());
    if (folder.size() >= PATH_MAX) {
        // The system opens no path that long: said so, with the limit.
        const Run run = runInShell(format, QStringLiteral("\"$CLI\" search --program-folder \"$FOLDER\" 發熱"));
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("is longer than the " + QByteArray::number(PATH_MAX) + " bytes") && !run.err.contains("Install"), run.err.constData());
        return;
    }
    const Run run = runInShell(format, QStringLiteral("\"$CLI\" search --program-folder \"$FOLDER\" 發熱"));
    QVERIFY2(run.exitCode == 0, run.err.constData());
    QCOMPARE(run.out, scan.out);
    // The index is kept in the folder's own tmp, and used.
    const Run index = runInShell(format, QStringLiteral("\"$CLI\" index --program-folder \"$FOLDER\""));
    QVERIFY2(index.exitCode == 0, index.err.constData());
    const Run again = runInShell(format, QStringLiteral("\"$CLI\" search --program-folder \"$FOLDER\" 發熱"));
    QCOMPARE(again.out, scan.out);
    struct stat info {};
    QCOMPARE(::stat((folder + "/tmp").constData(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
}

// SQLite names the files beside a database only within 512 bytes: a deep
// collection whose -wal another program has open is refused with the
// reason, and nothing overruns.
void TestCliPaths::aWalFileBesideADeepDatabaseIsExplained()
{
    const QString walFolder = m_dir.filePath(QStringLiteral("wal"));
    QVERIFY(QDir().mkpath(walFolder));
    const QByteArray wal = QFile::encodeName(walFolder + QStringLiteral("/jst.mdb"));
    sqlite3 *writer = nullptr;
    QCOMPARE(sqlite3_open(wal.constData(), &writer), SQLITE_OK);
    QCOMPARE(sqlite3_exec(writer,
                          "PRAGMA journal_mode=WAL; CREATE TABLE maindata(subject, htm, content, date);"
                          "INSERT INTO maindata VALUES('甲', 'a.htm', '發熱', '2020-01-01');",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    const QByteArray folder = QFile::encodeName(m_dir.path()) + "/" + QByteArray(200, 'w') + "/" + QByteArray(200, 'w') + "/"
                              + QByteArray(200, 'w');
    // The writer stays open: its -wal and -shm are copied beside the database.
    QVERIFY(makeCollection(folder, QFile::decodeName(wal)));
    for (const char *sidecar : {"-wal", "-shm"})
        QVERIFY(QFile::copy(QFile::decodeName(wal + sidecar), QFile::decodeName(folder + "/jst.mdb" + sidecar)));
    sqlite3_close(writer);
    const Run run = runInShell(folder, QStringLiteral("\"$CLI\" search --program-folder \"$FOLDER\" 發熱"));
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains("is longer than the 512 bytes") && !run.err.contains("Install"), run.err.constData());
}

// Folders beyond PATH_MAX are removed by a tool that walks them.
void TestCliPaths::cleanupTestCase()
{
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_dir.path()});
}

QTEST_GUILESS_MAIN(TestCliPaths)
#include "test_cli_paths.moc"
