#pragma once

#include <QByteArray>
#include <QString>

// Why a file that a reader or another user could have planted was not used.
enum class FileRefusal {
    None,       // opened (and read, where reading was asked for)
    Missing,    // no such file, a link to nothing or an empty path
    Folder,     // a folder has the name
    NotAFile,   // a FIFO, a device or a socket has the name: never read
    TooLarge,   // larger than the bound the caller stated: not read
    Unreadable, // no permission, or the read itself failed
    Link,       // a symbolic link has the name, and links were refused
};

// Whether a symbolic link at the name is followed. A file the program made
// itself in its own folder (the term index) is never reached through a link
// another user planted there.
enum class FileLinks { Follow, Refuse };

// A regular file opened for reading, or the reason it was not. The open never
// blocks (a FIFO or a device put at the name, or swapped in between a check
// and the open, is refused on the open handle) and the descriptor is closed
// with the object. Links are followed unless refused: the file reached is
// what is checked.
class RegularFile {
public:
    // Opens path (the system's bytes, as QFile::encodeName gives them) when it
    // is a regular file of at most maxBytes.
    static RegularFile open(const QByteArray &nativePath, qint64 maxBytes, FileLinks links = FileLinks::Follow);
    static RegularFile open(const QString &path, qint64 maxBytes, FileLinks links = FileLinks::Follow);

    RegularFile() = default;
    RegularFile(RegularFile &&other) noexcept;
    RegularFile &operator=(RegularFile &&other) noexcept;
    RegularFile(const RegularFile &) = delete;
    RegularFile &operator=(const RegularFile &) = delete;
    ~RegularFile();

    bool isOpen() const { return m_fd >= 0; }
    FileRefusal refusal() const { return m_refusal; }
    int error() const { return m_error; } // errno of a failed open or read, else 0
    int descriptor() const { return m_fd; }
    qint64 size() const { return m_size; } // the size at the open
    // Hands the descriptor over to the caller, who closes it.
    int release();

    // Reads the whole file as it was at the open. A file that grew beyond
    // the bound meanwhile is TooLarge, one that shrank is read as it is now.
    // Returns false (and sets the refusal) on failure.
    bool readAll(QByteArray &into);

    // The refusal in the reader's words ("it is a folder", "it is larger than
    // 4 MB"...), to follow the file's name in a message.
    QString reasonText() const;

private:
    int m_fd = -1;
    FileRefusal m_refusal = FileRefusal::Missing;
    int m_error = 0;
    qint64 m_size = 0;
    qint64 m_maxBytes = 0;
};

// The bytes of a regular file of at most maxBytes, or why there are none.
struct FileBytes {
    FileRefusal refusal = FileRefusal::Missing;
    QByteArray bytes;
    QString reason; // RegularFile::reasonText() of a refusal, empty when read
    int error = 0;  // errno of a failed open or read
    bool ok() const { return refusal == FileRefusal::None; }
};

// Reads a file another user could have planted: a regular file of a sane size,
// opened without blocking, or a refusal with its reason.
FileBytes readRegularFile(const QString &path, qint64 maxBytes);
FileBytes readRegularFile(const QByteArray &nativePath, qint64 maxBytes);
