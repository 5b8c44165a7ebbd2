/*
 * Opens the folder the program writes its own files into, creating it when missing, and keeps only
 * a descriptor of it once it passes its checks. It must not be a symbolic link, must be owned by
 * this effective user or root, and must not be writable by all without the sticky bit. A failure
 * leaves the descriptor at -1 and a translated message naming the folder as the failure. Moves
 * hand the descriptor over and leave the source at -1, so only one object closes it.
 */
#include "ownfolder.h"

#include "systemerror.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("OwnFolder", text);
}

// Makes path and its missing parents; the errno of the first failure, or 0.
int makePath(const QByteArray &path)
{
    struct stat info = {};
    if (::stat(path.constData(), &info) == 0)
        return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
    // Recurses on the parent first, so "/a/b" makes "/a" and then "/a/b"; a path with no slash
    // past its first character makes only itself.
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0) {
        const int parent = makePath(path.left(slash));
        if (parent != 0)
            return parent;
    }
    // EEXIST is no failure: another process may have made the folder between the stat and the
    // mkdir.
    if (::mkdir(path.constData(), 0777) != 0 && errno != EEXIST)
        return errno;
    return 0;
}
}

OwnFolder OwnFolder::open(const QString &path)
{
    OwnFolder folder;
    folder.m_path = path;
    if (path.isEmpty()) {
        folder.m_failure = tr("No folder was given for the program's own files.");
        return folder;
    }
    const QByteArray native = QFile::encodeName(QDir::cleanPath(path));
    if (const int made = makePath(native)) {
        folder.m_failure = tr("Could not create the folder '%1': %2").arg(path, systemErrorText(made));
        return folder;
    }
    // O_NOFOLLOW makes a symbolic link at the last component fail with ELOOP or ENOTDIR, which is
    // reported below as a link.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        folder.m_failure = error == ELOOP || error == ENOTDIR
            ? tr("The folder '%1' is a symbolic link; the program writes its files only into a real folder.").arg(path)
            : tr("Could not open the folder '%1': %2").arg(path, systemErrorText(error));
        return folder;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        folder.m_failure = tr("Could not open the folder '%1': %2").arg(path, systemErrorText(errno));
        ::close(fd);
        return folder;
    }
    // Checked through the open descriptor, so it is the folder actually opened that is judged.
    if (info.st_uid != ::geteuid() && info.st_uid != 0) {
        folder.m_failure = tr("The folder '%1' belongs to another user; the program writes its files only into a folder of its user.").arg(path);
        ::close(fd);
        return folder;
    }
    if ((info.st_mode & S_IWOTH) && !(info.st_mode & S_ISVTX)) {
        folder.m_failure = tr("Everyone may write into the folder '%1' and remove what others made there (no sticky bit); the program does not keep its files there.").arg(path);
        ::close(fd);
        return folder;
    }
    folder.m_fd = fd;
    return folder;
}

OwnFolder::OwnFolder(OwnFolder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path)), m_failure(std::move(other.m_failure))
{
}

OwnFolder &OwnFolder::operator=(OwnFolder &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
        m_failure = std::move(other.m_failure);
    }
    return *this;
}

OwnFolder::~OwnFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}
