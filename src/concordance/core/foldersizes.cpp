#include "foldersizes.h"

#include "contentdatabase.h"
#include "descriptorwrite.h"
#include "filestamp.h"
#include "ownfolder.h"
#include "regularfile.h"
#include "scratchfiles.h"
#include "utf8.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <sqlite3.h>

#include <csignal>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr char kHeader[] = "tamvex-folders 1";
// A kept file larger than this is not ours to read.
constexpr qint64 kKeptFileLimit = qint64(64) << 20;

bool isSet(const std::atomic<bool> *flag)
{
    return flag && flag->load(std::memory_order_relaxed);
}

QByteArray keptName(const FileStamp &stamp)
{
    return "tamvex-folders-" + QCryptographicHash::hash(stamp.path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16)
        + ".tsv";
}

// The stamp as one line of the kept file.
QByteArray stampLine(const FileStamp &stamp)
{
    return stamp.path.toUtf8().toPercentEncoding() + '\t' + QByteArray::number(quint64(stamp.device)) + '\t'
        + QByteArray::number(quint64(stamp.inode)) + '\t' + QByteArray::number(quint64(stamp.size)) + '\t'
        + QByteArray::number(qint64(stamp.modifiedNs)) + '\t' + QByteArray::number(qint64(stamp.changedNs)) + '\t'
        + QByteArray::number(quint64(stamp.headHash)) + '\t' + (stamp.sqlite ? "1" : "0");
}

QByteArray keptText(const FileStamp &stamp, const FolderSizes &sizes)
{
    QByteArray text = QByteArray(kHeader) + '\n' + stampLine(stamp) + '\n';
    for (auto it = sizes.cbegin(); it != sizes.cend(); ++it)
        text += it.key().toUtf8().toPercentEncoding() + '\t' + QByteArray::number(qint64(it->records)) + '\t'
            + QByteArray::number(qint64(it->characters)) + '\n';
    return text;
}

// The sizes a kept file holds for stamp; nullopt for a file that is
// missing, planted (a link, not a regular file, too large), of another
// database or malformed in any way.
std::optional<FolderSizes> readKept(const QString &path, const FileStamp &stamp)
{
    RegularFile file = RegularFile::open(path, kKeptFileLimit, FileLinks::Refuse);
    QByteArray bytes;
    if (!file.isOpen() || !file.readAll(bytes) || !bytes.endsWith('\n'))
        return std::nullopt;
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    if (lines.size() < 2 || lines.at(0) != kHeader || lines.at(1) != stampLine(stamp))
        return std::nullopt;
    FolderSizes sizes;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split('\t');
        if (fields.size() != 3)
            return std::nullopt;
        bool recordsRead = false, charactersRead = false;
        const qint64 records = fields.at(1).toLongLong(&recordsRead);
        const qint64 characters = fields.at(2).toLongLong(&charactersRead);
        const QString folder = QString::fromUtf8(QByteArray::fromPercentEncoding(fields.at(0)));
        if (!recordsRead || !charactersRead || records < 0 || characters < 0 || sizes.contains(folder))
            return std::nullopt;
        sizes.insert(folder, FolderSize{records, characters});
    }
    return sizes;
}


// Keeps the sizes beside the index: a new file in the program's own
// folder, never through a link, renamed into place when whole. A failure
// only means the next call reads the database again.
void keep(const QString &folderPath, const FileStamp &stamp, const FolderSizes &sizes)
{
    const OwnFolder folder = OwnFolder::open(folderPath);
    if (!folder.isOpen())
        return;
    const QByteArray name = keptName(stamp);
    const QByteArray temporary = "." + name + '.' + QByteArray::number(::getpid()) + ".part";
    // An interrupt between making the file and listing it as scratch would
    // leave it behind.
    sigset_t interrupts, before;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interrupts, &before);
    const int fd = ::openat(folder.descriptor(), temporary.constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    const int slot = fd >= 0 ? ScratchFiles::add(QFile::encodeName(folderPath) + '/' + temporary) : -1;
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (fd < 0)
        return;
    const bool written = writeAllBytes(fd, keptText(stamp, sizes));
    if (::close(fd) != 0 || !written
        || ::renameat(folder.descriptor(), temporary.constData(), folder.descriptor(), name.constData()) != 0)
        ::unlinkat(folder.descriptor(), temporary.constData(), 0);
    if (slot >= 0)
        ScratchFiles::remove(slot);
}

Failure readFailure(const QString &path, sqlite3 *db)
{
    return Failure{FailureNumber::DatabaseOpen,
                   QCoreApplication::translate("ConcordanceSource", "Could not read the records of the database '%1': %2")
                       .arg(path, QString::fromUtf8(sqlite3_errmsg(db)))};
}

// Every record's folder and content length, in one pass in storage order.
Result<FolderSizes> scan(const DatabaseLocation &location, const std::atomic<bool> *cancel)
{
    auto db = ContentDatabase::openReadOnly(location.database);
    if (!db.ok())
        return db.failure();
    sqlite3 *handle = db.value().get();
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(handle, "SELECT htm, content FROM maindata", -1, &raw, nullptr) != SQLITE_OK)
        return readFailure(location.database, handle);
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)> stmt(raw, sqlite3_finalize);
    FolderSizes sizes;
    // Pages of one folder mostly follow each other: the last folder's
    // entry is found again without a hash lookup.
    QByteArray lastHtm;
    FolderSize *last = nullptr;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        if (isSet(cancel))
            return interruptedFailure();
        const auto *htm = reinterpret_cast<const char *>(sqlite3_column_text(raw, 0));
        const QByteArray htmBytes = QByteArray::fromRawData(htm ? htm : "", sqlite3_column_bytes(raw, 0));
        if (!last || htmBytes != lastHtm) {
            lastHtm = QByteArray(htmBytes.constData(), htmBytes.size());
            last = &sizes[pageFolder(QString::fromUtf8(lastHtm))];
        }
        ++last->records;
        if (sqlite3_column_type(raw, 1) != SQLITE_NULL) {
            const auto *content = reinterpret_cast<const char *>(sqlite3_column_text(raw, 1));
            last->characters += codePoints(std::string_view(content ? content : "", std::size_t(sqlite3_column_bytes(raw, 1))));
        }
    }
    if (rc != SQLITE_DONE)
        return readFailure(location.database, handle);
    return sizes;
}
}

QString pageFolder(const QString &htm)
{
    QStringList segments;
    qsizetype start = 0;
    for (qsizetype i = 0; i < htm.size(); ++i) {
        if (htm.at(i) != QLatin1Char('\\') && htm.at(i) != QLatin1Char('/'))
            continue;
        if (i > start)
            segments << htm.mid(start, i - start);
        start = i + 1;
    }
    return segments.join(QLatin1Char('\\')); // what follows the last separator is the file name
}

QString cutFolder(const QString &folder, int depth)
{
    if (depth < 0)
        return folder;
    if (depth == 0)
        return QString();
    qsizetype at = -1;
    for (int level = 0; level < depth; ++level) {
        at = folder.indexOf(QLatin1Char('\\'), at + 1);
        if (at < 0)
            return folder;
    }
    return folder.left(at);
}

std::int64_t codePoints(std::string_view utf8)
{
    std::int64_t count = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        Utf8::next(utf8, i);
        ++count;
    }
    return count;
}

Result<FolderSizes> readFolderSizes(const DatabaseLocation &location, const std::atomic<bool> *cancel)
{
    // A file with writes not yet in it is read as it is and nothing kept.
    const bool keepable = !location.tmpFolder.isEmpty() && !hasPendingWrites(location.database);
    const FileStamp stamp = keepable ? FileStamp::of(location.database) : FileStamp();
    const QString kept = location.tmpFolder + QLatin1Char('/') + QString::fromLatin1(keptName(stamp));
    if (stamp.valid())
        if (std::optional<FolderSizes> sizes = readKept(kept, stamp))
            return std::move(*sizes);
    Result<FolderSizes> scanned = scan(location, cancel);
    // Kept only when the file did not change while it was read.
    if (scanned.ok() && stamp.valid() && FileStamp::of(location.database) == stamp)
        keep(location.tmpFolder, stamp, scanned.value());
    return scanned;
}
