/*
 * Opens a path for reading only when it names a regular file within a size bound, and sorts every
 * other outcome into a FileRefusal with its errno. open decides from the open descriptor, and
 * readAll checks the bound again against what is actually read. reasonText turns the refusal into
 * words, and readRegularFile chains the three and copies their results into a FileBytes. Moves
 * hand the descriptor over and leave the source at -1.
 */
#include "regularfile.h"

#include "systemerror.h"

#include <QCoreApplication>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

RegularFile RegularFile::open(const QByteArray &nativePath, qint64 maxBytes, FileLinks links)
{
    RegularFile file;
    // Bounded so that one byte more than the bound still counts.
    file.m_maxBytes = qMin(maxBytes, qint64(1) << 62);
    // An empty path or one with an embedded NUL stays Missing, the default refusal, with no errno.
    if (nativePath.isEmpty() || nativePath.contains('\0'))
        return file;
    // O_NONBLOCK: opening a FIFO without a writer would wait for one for good.
    const int noFollow = links == FileLinks::Refuse ? O_NOFOLLOW : 0;
    const int fd = ::open(nativePath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | noFollow);
    if (fd < 0) {
        file.m_error = errno;
        // ELOOP means a link only when links were refused; otherwise it comes from too many links
        // in a row and counts as missing.
        if (file.m_error == ELOOP && noFollow)
            file.m_refusal = FileRefusal::Link;
        else if (file.m_error == EISDIR)
            file.m_refusal = FileRefusal::Folder;
        else if (file.m_error == ENOENT || file.m_error == ENOTDIR || file.m_error == ELOOP)
            file.m_refusal = FileRefusal::Missing;
        else if (file.m_error == ENXIO || file.m_error == ENODEV)
            file.m_refusal = FileRefusal::NotAFile; // a socket, a device without its driver
        else
            file.m_refusal = FileRefusal::Unreadable;
        return file;
    }
    struct stat info = {};
    if (::fstat(fd, &info) != 0) {
        file.m_error = errno;
        file.m_refusal = FileRefusal::Unreadable;
        ::close(fd);
        return file;
    }
    // Checked on the descriptor, so a FIFO, device or socket swapped in after any earlier check is
    // still refused.
    if (!S_ISREG(info.st_mode)) {
        file.m_refusal = S_ISDIR(info.st_mode) ? FileRefusal::Folder : FileRefusal::NotAFile;
        ::close(fd);
        return file;
    }
    // Compared with the caller's maxBytes, not the capped bound; the size is kept so a caller can
    // report it.
    if (info.st_size > maxBytes) {
        file.m_refusal = FileRefusal::TooLarge;
        file.m_size = info.st_size;
        ::close(fd);
        return file;
    }
    // A regular file never blocks: reads may go back to blocking mode.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.m_fd = fd;
    file.m_size = info.st_size;
    file.m_refusal = FileRefusal::None;
    return file;
}

RegularFile RegularFile::open(const QString &path, qint64 maxBytes, FileLinks links)
{
    return open(QFile::encodeName(path), maxBytes, links);
}

RegularFile::RegularFile(RegularFile &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_refusal(other.m_refusal), m_error(other.m_error),
      m_size(other.m_size), m_maxBytes(other.m_maxBytes)
{
}

RegularFile &RegularFile::operator=(RegularFile &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_refusal = other.m_refusal;
        m_error = other.m_error;
        m_size = other.m_size;
        m_maxBytes = other.m_maxBytes;
    }
    return *this;
}

RegularFile::~RegularFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int RegularFile::release()
{
    return std::exchange(m_fd, -1);
}

bool RegularFile::readAll(QByteArray &into)
{
    into.clear();
    if (m_fd < 0)
        return false;
    // One byte beyond the size tells that the file grew meanwhile.
    QByteArray bytes(m_size + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(m_fd, bytes.data() + got, std::size_t(bytes.size() - got));
        // A read interrupted by a signal is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = errno;
            m_refusal = FileRefusal::Unreadable;
            return false;
        }
        // End of file: a file that shrank since the open ends here with fewer bytes.
        if (n == 0)
            break;
        got += n;
        if (got == bytes.size() && got <= m_maxBytes)
            bytes.resize(qMin(m_maxBytes + 1, bytes.size() * 2)); // grew, still within the bound
    }
    if (got > m_maxBytes) {
        m_refusal = FileRefusal::TooLarge;
        return false;
    }
    bytes.truncate(got);
    into = std::move(bytes);
    return true;
}

QString RegularFile::reasonText() const
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("RegularFile", text); };
    switch (m_refusal) {
    case FileRefusal::None:
        return QString();
    case FileRefusal::Missing:
        return tr("it does not exist");
    case FileRefusal::Folder:
        return tr("it is a folder, not a file");
    case FileRefusal::NotAFile:
        return tr("it is not a regular file (a FIFO, a device or a socket has its name)");
    case FileRefusal::TooLarge:
        // From 1 MiB up the bound is given in whole megabytes, shifted down by 20, so a bound of
        // 4194304 reads "4 MB".
        if (m_maxBytes >= (qint64(1) << 20))
            return tr("it is larger than %1 MB").arg(m_maxBytes >> 20);
        return tr("it is larger than %1 bytes").arg(m_maxBytes);
    case FileRefusal::Link:
        return tr("it is a symbolic link");
    case FileRefusal::Unreadable:
        return tr("it cannot be read (%1)").arg(systemErrorText(m_error));
    }
    return QString();
}

FileBytes readRegularFile(const QByteArray &nativePath, qint64 maxBytes)
{
    // Links are followed here. A refused open leaves bytes empty, and a failed read shows in the
    // refusal read afterwards.
    RegularFile file = RegularFile::open(nativePath, maxBytes);
    FileBytes result;
    if (file.isOpen())
        file.readAll(result.bytes);
    result.refusal = file.refusal();
    result.reason = file.reasonText();
    result.error = file.error();
    return result;
}

FileBytes readRegularFile(const QString &path, qint64 maxBytes)
{
    return readRegularFile(QFile::encodeName(path), maxBytes);
}
