/*
 * Tests RegularFile::open and readRegularFile against each kind of object that can stand at a
 * name. initTestCase builds the fixtures in one temporary folder: a 12-byte file, an empty file, a
 * folder, a FIFO, symbolic links to a file, to nothing, to /dev/zero and to the FIFO, and a bound
 * Unix socket. The data-driven test checks the refusal, the bytes, the reason text and ok() for
 * each case, and times the open so that a blocking FIFO or device open fails the test. Two more
 * tests check that an open handle keeps its file after the name is replaced, and that a name that
 * is not UTF-8 is reached by its bytes.
 */
#include "regularfile.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// Every kind of object a reader or another user could put at a file's name:
// only a regular file within the bound is read, and nothing blocks.
class TestRegularFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void onlyRegularFilesWithinTheBoundAreRead_data();
    void onlyRegularFilesWithinTheBoundAreRead();
    void descriptorStaysOpenWhenTheNameIsReplaced();
    void systemBytesOfTheNameAreKept();

private:
    QTemporaryDir m_dir;
    // Names are joined onto m_dir, so every fixture lives in the one temporary folder.
    QString path(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
};

void TestRegularFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QFile small(path("small.txt"));
    QVERIFY(small.open(QIODevice::WriteOnly));
    // "twelve bytes" is exactly 12 bytes, which the bound rows of 12 (read) and 11 (too large)
    // depend on.
    small.write("twelve bytes");
    small.close();
    QFile empty(path("empty.txt"));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QVERIFY(QDir(m_dir.path()).mkdir(u"folder"_qs));
    // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would wait
    // forever; the 5-second timer catches that.
    QCOMPARE(::mkfifo(QFile::encodeName(path("fifo")).constData(), 0644), 0);
    QVERIFY(QFile::link(path("small.txt"), path("link-to-small")));
    QVERIFY(QFile::link(path("nothing"), path("dangling")));
    // /dev/zero is a character device that never ends; its row gives a bound of 1 << 30, so only
    // the type check can refuse it, not the size.
    QVERIFY(QFile::link(u"/dev/zero"_qs, path("zero")));
    QVERIFY(QFile::link(path("fifo"), path("link-to-fifo")));
    // A listening socket: its open fails with ENXIO.
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(path("socket"));
    // sun_path has a fixed size. The strict < leaves room for the terminating zero, which the
    // zeroed address already supplies.
    if (socketPath.size() < qsizetype(sizeof address.sun_path)) {
        std::memcpy(address.sun_path, socketPath.constData(), socketPath.size());
        QCOMPARE(::bind(sock, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    }
}

void TestRegularFile::onlyRegularFilesWithinTheBoundAreRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("bound");
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("refuseLinks");
    const auto row = [](const char *what, const char *name, qint64 bound, FileRefusal refusal, const QByteArray &bytes,
                        const QString &reason, bool refuseLinks = false) {
        QTest::newRow(what) << QString::fromUtf8(name) << bound << int(refusal) << bytes << reason << refuseLinks;
    };
    row("regular file", "small.txt", 100, FileRefusal::None, "twelve bytes", QString());
    row("exactly the bound", "small.txt", 12, FileRefusal::None, "twelve bytes", QString());
    row("zero bytes", "empty.txt", 100, FileRefusal::None, QByteArray(), QString());
    row("link to a regular file", "link-to-small", 100, FileRefusal::None, "twelve bytes", QString());
    // 12 bytes against a bound of 11 is refused, and the reason names the bound.
    row("one byte beyond the bound", "small.txt", 11, FileRefusal::TooLarge, QByteArray(), u"it is larger than 11 bytes"_qs);
    row("missing", "missing", 100, FileRefusal::Missing, QByteArray(), u"it does not exist"_qs);
    row("dangling link", "dangling", 100, FileRefusal::Missing, QByteArray(), u"it does not exist"_qs);
    // A path that runs through a regular file counts as missing, like a name that does not exist.
    row("a path through a file", "small.txt/x", 100, FileRefusal::Missing, QByteArray(), u"it does not exist"_qs);
    row("folder", "folder", 100, FileRefusal::Folder, QByteArray(), u"it is a folder, not a file"_qs);
    const QString notAFile = u"it is not a regular file (a FIFO, a device or a socket has its name)"_qs;
    row("FIFO without a writer", "fifo", 100, FileRefusal::NotAFile, QByteArray(), notAFile);
    row("link to a FIFO", "link-to-fifo", 100, FileRefusal::NotAFile, QByteArray(), notAFile);
    // 1 << 30 is 1073741824, far above any bound met elsewhere, so TooLarge cannot be the answer
    // here.
    row("link to /dev/zero", "zero", qint64(1) << 30, FileRefusal::NotAFile, QByteArray(), notAFile);
    row("socket", "socket", 100, FileRefusal::NotAFile, QByteArray(), notAFile);
    row("links refused: a regular file", "small.txt", 100, FileRefusal::None, "twelve bytes", QString(), true);
    // With links refused, even a link to a regular file is refused as a link, and a dangling link
    // gives Link rather than Missing.
    row("links refused: a link to a file", "link-to-small", 100, FileRefusal::Link, QByteArray(), u"it is a symbolic link"_qs, true);
    row("links refused: a dangling link", "dangling", 100, FileRefusal::Link, QByteArray(), u"it is a symbolic link"_qs, true);
}

void TestRegularFile::onlyRegularFilesWithinTheBoundAreRead()
{
    QFETCH(QString, name);
    QFETCH(qint64, bound);
    QFETCH(int, refusal);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    QFETCH(bool, refuseLinks);
    QElapsedTimer timer;
    timer.start();
    // Links are refused or followed according to the row; the FileLinks flag is the only
    // difference between the link rows.
    RegularFile file = RegularFile::open(m_dir.filePath(name), bound, refuseLinks ? FileLinks::Refuse : FileLinks::Follow);
    FileBytes read;
    // Bytes are read only from an open file, so every refused row compares an empty QByteArray.
    if (file.isOpen())
        file.readAll(read.bytes);
    read.refusal = file.refusal();
    read.reason = file.reasonText();
    // The timer covers both the open and the read, so either one blocking fails the row.
    QVERIFY2(timer.elapsed() < 5000, "the open blocked");
    QCOMPARE(int(read.refusal), refusal);
    QCOMPARE(read.bytes, bytes);
    QCOMPARE(read.reason, reason);
    // ok() must be true exactly when the refusal is None.
    QCOMPARE(read.ok(), refusal == int(FileRefusal::None));
}

void TestRegularFile::descriptorStaysOpenWhenTheNameIsReplaced()
{
    // With two arguments, open uses its default link handling.
    RegularFile file = RegularFile::open(path("small.txt"), 100);
    QVERIFY(file.isOpen());
    QCOMPARE(file.size(), qint64(12));
    // A FIFO swapped in after the open changes nothing for the open handle.
    QVERIFY(QFile::rename(path("small.txt"), path("small-moved.txt")));
    QCOMPARE(::mkfifo(QFile::encodeName(path("small.txt")).constData(), 0644), 0);
    QByteArray bytes;
    QVERIFY(file.readAll(bytes));
    QCOMPARE(bytes, QByteArray("twelve bytes"));
    // After the move, the moved-from object reports not open and the new one holds the descriptor.
    RegularFile moved = std::move(file);
    QVERIFY(!file.isOpen());
    QVERIFY(moved.isOpen());
    // small.txt is put back as initTestCase made it, for the tests that run after this one.
    QVERIFY(QFile::remove(path("small.txt")));
    QVERIFY(QFile::rename(path("small-moved.txt"), path("small.txt")));
}

void TestRegularFile::systemBytesOfTheNameAreKept()
{
    // A name that is not UTF-8 (a Big5 name from another system) is reached
    // by its bytes.
    const QByteArray native = QFile::encodeName(m_dir.path()) + "/bad\xff\xa4name.txt";
    // fopen takes the native bytes as they are, so the name reaches the file system without
    // passing through QString.
    FILE *out = std::fopen(native.constData(), "wb");
    QVERIFY(out);
    std::fputs("big5", out);
    std::fclose(out);
    // readRegularFile is given the QByteArray name directly, so no text conversion can change it.
    const FileBytes read = readRegularFile(native, 100);
    QCOMPARE(int(read.refusal), int(FileRefusal::None));
    QCOMPARE(read.bytes, QByteArray("big5"));
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "test_regularfile.moc"
