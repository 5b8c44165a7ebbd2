// A kept index file is the program's own, but its folder may be shared:
// whatever another user plants at the index's names (a FIFO, a link, a
// forged header with recomputed hashes) must neither hold the tool up, nor
// make it write through a link, nor crash or mislead it. Each case plants
// something, then searches (the rows must be a scan's) and builds again.

#include "clicollection.h"
#include "../../editor/scratchdisk.h"
#include "filestamp.h"
#include "indexfile.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace CliCollection;

namespace {

const QStringList Queries = {u""_qs, u"發熱"_qs, u"發熱 頭痛"_qs, u"+發熱 惡寒"_qs, u"脈浮"_qs};

enum class Planted { Fifo, LinkToVictim, LinkToZero, Folder };
enum class Forged { Records40, RecordsBillion, RecordsHuge, KeysHuge, TextUnits, RowidsShifted, EndShort };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString keptPath(const QString &folder)
{
    return folder + u"/tmp/"_qs + IndexFile::fileNameFor(FileStamp::of(folder + u"/jst.mdb"_qs));
}

// A search with its own short limit: a hang is a failure, not a long wait.
QString boundedOutcome(const QString &folder, const QString &query)
{
    QProcess process;
    process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), {u"search"_qs, u"--program-folder"_qs, folder, query});
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        return u"hung"_qs;
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return u"ended by a signal\n"_qs + QString::fromUtf8(process.readAllStandardError());
    return u"exit %1\n"_qs.arg(process.exitCode()) + QString::fromUtf8(process.readAllStandardOutput());
}

#define COMPARE_WITH_SCAN(folder, reference)                                 \
    for (const QString &query : Queries)                                     \
        QCOMPARE(boundedOutcome((folder), query), boundedOutcome((reference), query))

// Rewrites the header of the index at path with a forged layout and
// recomputes the header's hash, as anyone who reads the format can.
bool forge(const QString &path, Forged how)
{
    QByteArray bytes = readAll(path);
    if (bytes.size() < qsizetype(IndexFile::kHeaderArea))
        return false;
    IndexFile::Header header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    IndexFile::Layout &l = header.layout;
    switch (how) {
    case Forged::Records40: l.records = 40; break;
    case Forged::RecordsBillion: l.records = 1000000000; break;
    case Forged::RecordsHuge: l.records = std::uint64_t(1) << 62; break;
    case Forged::KeysHuge: l.keys = std::uint64_t(1) << 61; break;
    case Forged::TextUnits: l.textUnits += 1000; break;
    case Forged::RowidsShifted: l.rowidsAt += 8; break;
    case Forged::EndShort: l.end -= 8; break;
    }
    std::memcpy(bytes.data(), &header, sizeof header);
    std::vector<char> area(bytes.constData(), bytes.constData() + IndexFile::kHeaderArea);
    header.areaHash = IndexFile::areaHash(area);
    std::memcpy(bytes.data(), &header, sizeof header);
    return writeAll(path, bytes);
}
}

Q_DECLARE_METATYPE(Planted)
Q_DECLARE_METATYPE(Forged)

class TestIndexPlanted : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void plantedObjectAtTheKeptName_data();
    void plantedObjectAtTheKeptName();
    void linksPlantedForTheTemporaryNames();
    void forgedLayoutIsDamaged_data();
    void forgedLayoutIsDamaged();
    void interruptedBuildLeavesNoScratch();
    void unsafeFolderKeepsNoIndex();
    void failedBuildsNameFolderAndReason();
};

void TestIndexPlanted::plantedObjectAtTheKeptName_data()
{
    QTest::addColumn<Planted>("what");
    QTest::newRow("FIFO") << Planted::Fifo;
    QTest::newRow("link to another user's file") << Planted::LinkToVictim;
    QTest::newRow("link to /dev/zero") << Planted::LinkToZero;
    QTest::newRow("folder") << Planted::Folder;
}

void TestIndexPlanted::plantedObjectAtTheKeptName()
{
    QFETCH(Planted, what);
    QTemporaryDir dir, scan, victims;
    QVERIFY(writeCollection(dir.path(), corpus(200)));
    QVERIFY(copyForScan(dir.path(), scan.path()));
    QVERIFY(QDir(dir.path()).mkdir(u"tmp"_qs));
    const QString kept = keptPath(dir.path());
    const QString victim = victims.path() + u"/victim.txt"_qs;
    QVERIFY(writeAll(victim, "someone else's words\n"));
    switch (what) {
    case Planted::Fifo: QCOMPARE(::mkfifo(QFile::encodeName(kept).constData(), 0666), 0); break;
    case Planted::LinkToVictim: QVERIFY(QFile::link(victim, kept)); break;
    case Planted::LinkToZero: QVERIFY(QFile::link(u"/dev/zero"_qs, kept)); break;
    case Planted::Folder: QVERIFY(QDir().mkdir(kept)); break;
    }
    COMPARE_WITH_SCAN(dir.path(), scan.path());

    // A build replaces a link or a FIFO (never writing through it); a
    // folder it cannot replace is reported.
    const Run built = runCli({u"index"_qs, u"--program-folder"_qs, dir.path()});
    QVERIFY(!built.crashed);
    QCOMPARE(readAll(victim), QByteArray("someone else's words\n"));
    const QFileInfo after(kept);
    if (what == Planted::Folder) {
        QCOMPARE(built.exitCode, 2);
        QVERIFY(after.isDir());
    } else {
        QCOMPARE(built.exitCode, 0);
        QVERIFY(!after.isSymLink());
        QVERIFY(after.isFile());
    }
    COMPARE_WITH_SCAN(dir.path(), scan.path());
}

void TestIndexPlanted::linksPlantedForTheTemporaryNames()
{
    QTemporaryDir dir, scan, victims;
    QVERIFY(writeCollection(dir.path(), corpus(200)));
    QVERIFY(copyForScan(dir.path(), scan.path()));
    QVERIFY(QDir(dir.path()).mkdir(u"tmp"_qs));
    const QString kept = keptPath(dir.path());
    const QString victim = victims.path() + u"/victim.txt"_qs;
    QVERIFY(writeAll(victim, "someone else's words\n"));
    // Links for the process numbers to come, under every temporary name a
    // build might take.
    bool ok = false;
    const int last = readAll(u"/proc/sys/kernel/ns_last_pid"_qs).trimmed().toInt(&ok);
    QVERIFY(ok);
    for (int pid = last + 1; pid <= last + 400; ++pid)
        for (const QString &name : {u"%1.%2.part"_qs, u"%1.%2.0.part"_qs})
            QVERIFY(QFile::link(victim, name.arg(kept).arg(pid)));
    const Run built = runCli({u"index"_qs, u"--program-folder"_qs, dir.path()});
    QVERIFY2(!built.crashed && built.exitCode == 0, built.err.constData());
    QCOMPARE(readAll(victim), QByteArray("someone else's words\n"));
    QVERIFY(!QFileInfo(kept).isSymLink());
    COMPARE_WITH_SCAN(dir.path(), scan.path());
}

void TestIndexPlanted::forgedLayoutIsDamaged_data()
{
    QTest::addColumn<Forged>("how");
    QTest::newRow("records 40 of 200") << Forged::Records40;
    QTest::newRow("records 10^9") << Forged::RecordsBillion;
    QTest::newRow("records 2^62") << Forged::RecordsHuge;
    QTest::newRow("keys 2^61") << Forged::KeysHuge;
    QTest::newRow("text longer than the file") << Forged::TextUnits;
    QTest::newRow("row ids moved by one") << Forged::RowidsShifted;
    QTest::newRow("end eight bytes short") << Forged::EndShort;
}

void TestIndexPlanted::forgedLayoutIsDamaged()
{
    QFETCH(Forged, how);
    QTemporaryDir dir, scan;
    QVERIFY(writeCollection(dir.path(), corpus(200)));
    QVERIFY(copyForScan(dir.path(), scan.path()));
    BUILD_INDEX(dir.path());
    const QString kept = keptPath(dir.path());
    QVERIFY(forge(kept, how));
    const QByteArray forged = readAll(kept);
    COMPARE_WITH_SCAN(dir.path(), scan.path());
    // The forged file is no index: the next build makes a true one.
    BUILD_INDEX(dir.path());
    QVERIFY(readAll(kept) != forged);
    COMPARE_WITH_SCAN(dir.path(), scan.path());
}

void TestIndexPlanted::interruptedBuildLeavesNoScratch()
{
    QTemporaryDir dir;
    // Large enough that the build is still running when it is interrupted.
    std::vector<TestRecord> records = corpus(60000);
    for (TestRecord &r : records)
        if (!r.content.isNull())
            r.content = r.content.toString().repeated(8);
    QVERIFY(writeCollection(dir.path(), records));
    QVERIFY(QDir(dir.path()).mkdir(u"tmp"_qs));
    const QDir tmp(dir.path() + u"/tmp"_qs);
    const auto scratch = [&tmp] { return tmp.entryList(QDir::Files | QDir::Hidden | QDir::System); };

    for (const int signal : {SIGINT, SIGTERM, SIGKILL}) {
        QProcess process;
        process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), {u"index"_qs, u"--program-folder"_qs, dir.path()});
        QVERIFY(process.waitForStarted());
        QElapsedTimer timer;
        timer.start();
        while (scratch().filter(u".part"_qs).isEmpty() && timer.elapsed() < 20000 && process.state() == QProcess::Running)
            QTest::qWait(2);
        QVERIFY2(process.state() == QProcess::Running, "the build ended before it could be interrupted");
        ::kill(pid_t(process.processId()), signal);
        QVERIFY(process.waitForFinished(20000));
        if (signal != SIGKILL)
            QVERIFY2(scratch().isEmpty(), qPrintable(scratch().join(u' ')));
        else
            QVERIFY(!scratch().filter(u".part"_qs).isEmpty()); // nothing can remove it then
    }
    // The next build removes what the killed process left.
    BUILD_INDEX(dir.path());
    QCOMPARE(scratch().filter(u".part"_qs), QStringList());
}

void TestIndexPlanted::unsafeFolderKeepsNoIndex()
{
    QTemporaryDir dir, scan, elsewhere;
    QVERIFY(writeCollection(dir.path(), corpus(200)));
    QVERIFY(copyForScan(dir.path(), scan.path()));
    // tmp a link to a folder elsewhere: nothing is written there.
    QVERIFY(QFile::link(elsewhere.path(), dir.path() + u"/tmp"_qs));
    Run built = runCli({u"index"_qs, u"--program-folder"_qs, dir.path()});
    QCOMPARE(built.exitCode, 2);
    // The message names the folder (in the reader's language), as a path
    // that cannot be used, not as a database that cannot be opened.
    QVERIFY2(built.err.contains(QFile::encodeName(dir.path() + u"/tmp"_qs)), built.err.constData());
    QVERIFY2(built.err.contains(" 75:") || built.err.contains(" 75\xef\xbc\x9a"), built.err.constData());
    QCOMPARE(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    COMPARE_WITH_SCAN(dir.path(), scan.path());
    // A world-writable tmp without the sticky bit: likewise.
    QVERIFY(QFile::remove(dir.path() + u"/tmp"_qs));
    QVERIFY(QDir(dir.path()).mkdir(u"tmp"_qs));
    QCOMPARE(::chmod(QFile::encodeName(dir.path() + u"/tmp"_qs).constData(), 0777), 0);
    built = runCli({u"index"_qs, u"--program-folder"_qs, dir.path()});
    QCOMPARE(built.exitCode, 2);
    QVERIFY2(built.err.contains(QFile::encodeName(dir.path() + u"/tmp"_qs)), built.err.constData());
    QCOMPARE(::chmod(QFile::encodeName(dir.path() + u"/tmp"_qs).constData(), 01777), 0);
    BUILD_INDEX(dir.path());
    COMPARE_WITH_SCAN(dir.path(), scan.path());
}

// A build that cannot keep its file says which folder or file and why, in
// the reader's words: a full disk as such, a folder that cannot be made by
// its name.
void TestIndexPlanted::failedBuildsNameFolderAndReason()
{
    ScratchDisk disk(600);
    if (!disk.isValid())
        QSKIP(qPrintable(disk.why()));
    QVERIFY(writeCollection(disk.path(), corpus(2000)));
    QVERIFY(disk.fill());
    QProcess english;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LC_ALL"_qs, u"en_US.UTF-8"_qs);
    environment.insert(u"LANGUAGE"_qs, u"en"_qs);
    english.setProcessEnvironment(environment);
    english.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), {u"index"_qs, u"--program-folder"_qs, disk.path()});
    QVERIFY(english.waitForFinished(60000));
    QCOMPARE(english.exitCode(), 2);
    const QByteArray full = english.readAllStandardError();
    QVERIFY2(full.contains("the disk is full") && full.contains(QFile::encodeName(disk.path() + u"/tmp"_qs)), full.constData());
    QCOMPARE(QDir(disk.path() + u"/tmp"_qs).entryList(QDir::Files | QDir::Hidden), QStringList());

    // Neither tmp (a file has its name) nor the cache folder can be made.
    QTemporaryDir dir;
    QVERIFY(writeCollection(dir.path(), corpus(20)));
    QVERIFY(writeAll(dir.path() + u"/tmp"_qs, "a file"));
    QVERIFY(writeAll(dir.path() + u"/cache"_qs, "a file"));
    environment.insert(u"XDG_CACHE_HOME"_qs, dir.path() + u"/cache"_qs);
    english.setProcessEnvironment(environment);
    english.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), {u"index"_qs, u"--program-folder"_qs, dir.path()});
    QVERIFY(english.waitForFinished(60000));
    QCOMPARE(english.exitCode(), 2);
    const QByteArray none = english.readAllStandardError();
    QVERIFY2(none.contains(QFile::encodeName(dir.path() + u"/tmp"_qs)) && !none.contains("''") && !none.contains("QDir"),
             none.constData());
}

QTEST_GUILESS_MAIN(TestIndexPlanted)
#include "test_index_planted.moc"
