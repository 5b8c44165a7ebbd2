#include "systempath.h"

#include <QFile>

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cstdlib>

namespace {
bool isCarried(const QByteArray &native)
{
    return QFile::encodeName(QFile::decodeName(native)) == native && native.size() < PATH_MAX;
}

// A descriptor of the folder at native, opened a component at a time when
// the whole path is too long for one call; -1 when it cannot be opened.
int openFolder(const QByteArray &native)
{
    constexpr int flags = O_PATH | O_DIRECTORY; // no O_CLOEXEC: the Jet reader child reaches it too
    if (native.size() < PATH_MAX)
        return ::open(native.constData(), flags);
    int at = native.startsWith('/') ? ::open("/", flags) : ::open(".", flags);
    for (const QByteArray &part : native.split('/')) {
        if (part.isEmpty() || at < 0)
            continue;
        const int next = ::openat(at, part.constData(), flags);
        ::close(at);
        at = next;
    }
    return at;
}

QString throughDescriptor(int fd)
{
    return QStringLiteral("/proc/self/fd/%1").arg(fd);
}
}

QString pathArgument(const QByteArray &native)
{
    if (native.isEmpty() || isCarried(native))
        return QFile::decodeName(native);
    if (const int folder = openFolder(native); folder >= 0)
        return throughDescriptor(folder);
    // A file in the folder (its jst.mdb): the folder by descriptor, the
    // name as it is.
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray name = native.mid(slash + 1);
    if (slash > 0 && isCarried(name)) {
        if (const int folder = openFolder(native.left(slash)); folder >= 0)
            return throughDescriptor(folder) + QLatin1Char('/') + QFile::decodeName(name);
    }
    return QFile::decodeName(native);
}

QByteArray resolvedPath(const QString &path)
{
    char *resolved = path.isEmpty() ? nullptr : ::realpath(QFile::encodeName(path).constData(), nullptr);
    const QByteArray bytes(resolved);
    std::free(resolved);
    return bytes;
}
