/*
 * Writes a book's page files through folder descriptors, so that each name is resolved inside an
 * already opened folder rather than by walking the path again. open opens the collection folder,
 * following links. It then makes the book folder with mkdirat and opens it with O_NOFOLLOW; the
 * BookFolder it returns owns that descriptor. write makes a hidden temporary with O_EXCL, writes
 * every byte, closes the file and renames it over the target. remove unlinks a name, and sync
 * calls fsync on the folder. Descriptor is a local owner that closes its descriptor at scope exit
 * unless it has been released.
 */
#include "bookfolder.h"

#include "descriptorwrite.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The strerror text is converted from the local 8-bit encoding.
QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

Failure folderFailure(const QString &path, const QString &reason)
{
    return Failure{FailureNumber::PathAccess,
                   QCoreApplication::translate("BookFolder", "Cannot write into the folder '%1': %2").arg(path, reason)};
}

// Owns one descriptor: the destructor closes it, and release hands it out and leaves -1 behind so
// it is never closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

}

BookFolder::~BookFolder()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// The moved-from object is left holding -1, so its destructor does not close the descriptor that
// now belongs here.
BookFolder::BookFolder(BookFolder &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_path(std::move(other.m_path))
{
}

BookFolder &BookFolder::operator=(BookFolder &&other) noexcept
{
    // Without this check, self-assignment would close the descriptor it is about to keep.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_path = std::move(other.m_path);
    }
    return *this;
}

Result<BookFolder> BookFolder::open(const QString &collection, const QString &name)
{
    // The joined path is used only in failure messages.
    const QString path = collection + QLatin1Char('/') + name;
    // The collection folder is the one the reader named: it may be a link.
    const Descriptor parent(::open(QFile::encodeName(collection).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (parent.get() < 0)
        return folderFailure(collection, systemReason(errno));
    const QByteArray encoded = QFile::encodeName(name);
    // EEXIST is accepted whatever kind of entry holds the name; the openat below decides whether
    // it is a real folder. New folders get mode 0755, less the umask.
    if (::mkdirat(parent.get(), encoded.constData(), 0755) != 0 && errno != EEXIST)
        return folderFailure(path, systemReason(errno));
    // O_NOFOLLOW makes a link at the name fail with ELOOP, and O_DIRECTORY makes anything that is
    // not a folder fail with ENOTDIR.
    Descriptor folder(::openat(parent.get(), encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (folder.get() < 0) {
        const int error = errno;
        return folderFailure(path, error == ELOOP || error == ENOTDIR
                                       ? QCoreApplication::translate("BookFolder", "it is a link or not a folder")
                                       : systemReason(error));
    }
    // release passes ownership to the BookFolder, so the local Descriptor does not close it.
    return BookFolder(folder.release(), path);
}

Status BookFolder::write(const QString &fileName, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(fileName);
    QByteArray temporary;
    int fd = -1;
    // Up to 100 random names are tried; only EEXIST leads to another try, and any other error
    // stops the loop. For "0001.htm" a name looks like ".0001.htm.part-" followed by hex digits.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = "." + target + ".part-" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
        fd = ::openat(m_fd, temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return folderFailure(m_path, systemReason(errno));
    Descriptor file(fd);
    const bool written = writeAllBytes(fd, bytes);
    // errno is kept right after the write, because close may change it.
    const int error = errno;
    // A failing close can report a delayed write error. On any failure the temporary is unlinked,
    // so no part file is left behind.
    if (!written || ::close(file.release()) != 0) {
        ::unlinkat(m_fd, temporary.constData(), 0);
        return folderFailure(m_path, systemReason(written ? errno : error));
    }
    // The rename replaces the target name in a single step; a link at that name is replaced itself
    // rather than followed.
    if (::renameat(m_fd, temporary.constData(), m_fd, target.constData()) != 0) {
        const int renameError = errno;
        ::unlinkat(m_fd, temporary.constData(), 0);
        return folderFailure(m_path, systemReason(renameError));
    }
    return {};
}

Status BookFolder::remove(const QString &fileName)
{
    // A missing name (ENOENT) counts as success.
    if (::unlinkat(m_fd, QFile::encodeName(fileName).constData(), 0) != 0 && errno != ENOENT)
        return folderFailure(m_path, systemReason(errno));
    return {};
}

void BookFolder::sync()
{
    ::fsync(m_fd);
}
