/*
 * Turns a Jet or ACE database file into an sqlite handle by running a separate reader program
 * whose output a wire parser feeds into a loader, and keeps each result in a process-wide cache
 * keyed by canonical path. openJetDatabase checks that cache under a mutex and reuses an entry
 * only while the file's stamp is unchanged; otherwise it calls loadJetDatabase. loadJetDatabase
 * checks the file's header with isJetFile before it starts the loader, parser and process. Every
 * failure except an interruption is worded by fileFailure as one sentence naming the file,
 * followed by advice.
 */
#include "jetdatabase.h"

#include "regularfile.h"

#include <QCoreApplication>

#include "jetreaderprocess.h"
#include "jetsqliteloader.h"
#include "jetwireparser.h"

#include "filestamp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <unistd.h>

#include <limits>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

// Looked for beside the running executable first, then in the install folder.
const QString ReaderName = QStringLiteral("tamvex-jet-reader");

// What the reader can do: most failures are the file's; a missing reader
// program is the installation's.
QString damagedAdvice()
{
    return QCoreApplication::translate("JetDatabase",
                                       " Install an undamaged copy of the collection's database file jst.mdb in the program folder.");
}

QString reinstallAdvice()
{
    return QCoreApplication::translate("JetDatabase", " Install the program again.");
}

// The translated full stop is added only when the reason does not already end in an ASCII or
// ideographic one, so "the file does not exist." is not doubled. Each advice string begins with a
// space, so it can follow the sentence directly.
Failure fileFailure(const QString &path, const QString &why, const QString &advice = damagedAdvice())
{
    const bool ended = why.endsWith(u'.') || why.endsWith(u'\u3002');
    const QString sentence = ended ? why : why + QCoreApplication::translate("JetDatabase", ".", "the mark that ends a reason");
    return Failure{FailureNumber::JetRead,
                   QCoreApplication::translate("JetDatabase", "Could not read the Jet database '%1': %2").arg(path, sentence) + advice};
}

// stamp is taken before the load; a later open reuses db only while the file's stamp still equals
// it.
struct CachedDatabase {
    FileStamp stamp;
    std::shared_ptr<sqlite3> db;
};

// openJetDatabase holds this lock for the whole load, so concurrent opens wait for each other,
// even for different files.
QMutex cacheMutex;
QHash<QString, CachedDatabase> &cache()
{
    static QHash<QString, CachedDatabase> entries;
    return entries;
}
}

// Reads the first 19 bytes, where bytes 4 to 18 hold a 15-character signature. A file that cannot
// be opened, or that is shorter than 19 bytes, is not a Jet file.
bool isJetFile(const QString &path)
{
    // Opened without blocking: a FIFO at the name is no Jet file. Any size
    // a regular file can have is looked at (only its first bytes are read).
    const RegularFile file = RegularFile::open(path, std::numeric_limits<qint64>::max());
    char head[19] = {};
    if (!file.isOpen() || ::pread(file.descriptor(), head, sizeof head, 0) != ssize_t(sizeof head))
        return false;
    const QByteArray mark(head + 4, 15);
    return mark == QByteArrayLiteral("Standard Jet DB") || mark == QByteArrayLiteral("Standard ACE DB");
}

// Resolves /proc/self/exe to find the program's folder. When no executable copy is found, it still
// returns the path beside the program, so the load fails and the advice is reinstallAdvice.
QString jetReaderProgram()
{
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString beside = QFileInfo(exe).absoluteDir().filePath(ReaderName);
    if (QFileInfo(beside).isExecutable())
        return beside;
#ifdef TAMVEX_INSTALL_DIR
    const QString installed = QDir(QStringLiteral(TAMVEX_INSTALL_DIR)).filePath(ReaderName);
    if (QFileInfo(installed).isExecutable())
        return installed;
#endif
    return beside;
}

Result<std::shared_ptr<sqlite3>> loadJetDatabase(const QString &path, const QString &readerProgram, int timeoutMs,
                                                 const std::atomic<bool> *cancel)
{
    if (!QFileInfo(path).isFile())
        return fileFailure(path, QCoreApplication::translate("JetDatabase", "the file does not exist."));
    if (!isJetFile(path))
        return fileFailure(path, QCoreApplication::translate("JetDatabase", "the file is not a Jet database or cannot be read."));
    // The loader must be started before the parser that writes into it is built; the process then
    // drives the parser.
    JetSqliteLoader loader;
    if (Status started = loader.begin(); !started)
        return fileFailure(path, started.failure().description);
    JetWireParser parser(loader);
    JetReaderProcess process(readerProgram, path, timeoutMs, cancel);
    Status read = process.run(parser);
    // An interruption is returned as it is, without the file's name or advice.
    if (!read && isInterrupted(read.failure()))
        return read.failure();
    if (!read)
        return fileFailure(path, read.failure().description,
                           QFileInfo(readerProgram).isExecutable() ? damagedAdvice() : reinstallAdvice());
    auto db = loader.finish();
    if (!db)
        return fileFailure(path, db.failure().description);
    return db;
}

Result<std::shared_ptr<sqlite3>> openJetDatabase(const QString &path, int timeoutMs, const std::atomic<bool> *cancel)
{
    // The canonical path is the cache key, so two spellings of the same file share one entry; it
    // is empty when the file does not exist.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return fileFailure(path, QCoreApplication::translate("JetDatabase", "the file does not exist."));
    QMutexLocker lock(&cacheMutex);
    const FileStamp before = FileStamp::of(canonical);
    const auto hit = cache().constFind(canonical);
    if (hit != cache().constEnd() && hit->stamp == before)
        return hit->db;
    // The stale entry goes first, so a failed load leaves no entry behind.
    cache().remove(canonical);
    auto db = loadJetDatabase(canonical, jetReaderProgram(), timeoutMs, cancel);
    // A file that changed while it was read is not kept: its rows may mix both states.
    if (db && FileStamp::of(canonical) == before)
        cache().insert(canonical, CachedDatabase{before, db.value()});
    return db;
}
