#include "collectionconnection.h"

#include "vfsfile.h"

#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

bool sidecarExists(const QString &path, const char *suffix)
{
    return QFileInfo::exists(path + QLatin1String(suffix));
}

// The URI of path with the given query; SQLite reads file URIs with
// percent-encoded paths, so any character of a file name passes.
QByteArray fileUri(const QString &path, const char *query)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + '?' + query;
}
}

namespace {
// SQLite's own limit, which its file layer also uses for the fixed buffers
// in which it derives a journal's or a WAL file's permissions from the
// database's name.
constexpr std::size_t SqliteOwnPathBytes = 512;

sqlite3_vfs *ownVfs = nullptr;

// Opens as SQLite's own layer does, except a journal or WAL file whose name
// is longer than SQLite's own limit: that layer would copy such a name into
// a buffer of 512 bytes. The main database opens at any length the system
// takes.
int openWithinLimits(sqlite3_vfs *, sqlite3_filename name, sqlite3_file *file, int flags, int *outFlags)
{
    const int sidecars = SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL
                         | SQLITE_OPEN_SUPER_JOURNAL | SQLITE_OPEN_WAL;
    if (name && (flags & sidecars) && std::strlen(name) > SqliteOwnPathBytes) {
        file->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return ownVfs->xOpen(ownVfs, name, file, flags, outFlags);
}

// SQLite's own file layer registered again to take a database path up to
// the system's limit (PATH_MAX) instead of SQLite's 512 bytes: a collection
// in a deep folder is there and should open for reading. A journal or WAL
// file of such a path is not opened, so a write or a WAL read there fails
// cleanly. Null when it could not be registered (SQLite's default layer is
// used then).
const char *longPathVfsName()
{
    static const char *const name = [] {
        sqlite3_initialize();
        ownVfs = sqlite3_vfs_find(nullptr);
        if (!ownVfs)
            return static_cast<const char *>(nullptr);
        static sqlite3_vfs wide = *ownVfs;
        wide.zName = "tamvex-long-paths";
        wide.pNext = nullptr;
        wide.mxPathname = std::max(ownVfs->mxPathname, PATH_MAX);
        wide.xOpen = openWithinLimits;
        return sqlite3_vfs_register(&wide, 0) == SQLITE_OK ? wide.zName : nullptr;
    }();
    return name;
}
}

bool isWalFile(const QString &path)
{
    const VfsFile file(path);
    char head[20] = {};
    // Bytes 18 and 19 are the write and read versions: 2 means WAL.
    return file.isOpen() && file.readHead(head, sizeof head) == sizeof head && head[18] == 2 && head[19] == 2;
}

int openCollectionConnection(const QString &path, sqlite3 **db)
{
    *db = nullptr;
    const bool untouchedWal = isWalFile(path) && !sidecarExists(path, "-wal") && !sidecarExists(path, "-shm");
    const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    const QByteArray name = untouchedWal ? fileUri(path, "immutable=1") : fileUri(path, "mode=ro");
    const int rc = sqlite3_open_v2(name.constData(), db, flags, longPathVfsName());
    if (rc != SQLITE_OK)
        return rc;
    sqlite3_busy_timeout(*db, 3000);
    sqlite3_exec(*db, "PRAGMA mmap_size=0", nullptr, nullptr, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(*db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    return SQLITE_OK;
}

bool rollBackUnfinishedChange(const QString &path)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    bool done = sqlite3_open_v2(fileUri(path, "mode=rw").constData(), &db, flags, longPathVfsName()) == SQLITE_OK;
    if (done) {
        sqlite3_busy_timeout(db, 3000);
        // The first read of a connection that may write plays the journal
        // back and removes it.
        done = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close_v2(db);
    return done;
}
