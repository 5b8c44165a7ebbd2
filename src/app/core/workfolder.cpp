#include "workfolder.h"

#include "programfolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace {

// A file can be made in folder: this process's effective user may write
// into it and pass through it. The kernel answers without a file being
// made: as root the permission bits say nothing, but a read-only file
// system or mount and an immutable folder still answer no. A probe file
// (an unnamed O_TMPFILE) cost every process that looks for its collection's
// index, a search among them, from a tenth of a millisecond to a whole one.
bool canWriteInto(const QString &folder)
{
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// folder can be written, or made (it is not made here: whoever writes
// first makes it, as the page writer always has).
bool usable(const QString &folder, const QString &parent)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return canWriteInto(folder);
    return !info.exists() && !info.isSymLink() && canWriteInto(parent);
}
}

QString cacheWorkFolder(const QString &programFolder)
{
    QString canonical = QFileInfo(programFolder).canonicalFilePath();
    if (canonical.isEmpty())
        canonical = QFileInfo(programFolder).absoluteFilePath();
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    QString name = QFileInfo(canonical).fileName();
    if (name.isEmpty())
        name = QStringLiteral("root");
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tamvex/") + name
           + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString workFolder(const QString &programFolder)
{
    const QString own = joinTail(programFolder, QStringLiteral("/tmp"));
    if (usable(own, programFolder))
        return own;
    const QString cache = cacheWorkFolder(programFolder);
    if (QDir().mkpath(cache) && canWriteInto(cache))
        return cache;
    return QString();
}
