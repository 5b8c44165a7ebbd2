#pragma once

#include "failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The folder of one book's pages inside a collection folder, written
// without ever following a link: the folder itself must be a real folder
// (made when missing), and each page is written to a new file made with
// O_EXCL | O_NOFOLLOW and renamed over its name, so a link planted at a
// page's name is replaced, never written through, and a reader never sees
// half a page.
class BookFolder {
public:
    BookFolder() = default;
    ~BookFolder();
    BookFolder(BookFolder &&other) noexcept;
    BookFolder &operator=(BookFolder &&other) noexcept;
    BookFolder(const BookFolder &) = delete;
    BookFolder &operator=(const BookFolder &) = delete;

    // Opens (making it when missing) the folder name inside collection.
    // Failure: name is a link, not a folder, or cannot be made or opened.
    static Result<BookFolder> open(const QString &collection, const QString &name);

    // Writes the page fileName (a plain name) whole.
    Status write(const QString &fileName, const QByteArray &bytes);
    // Removes the page fileName when it is there (a link is removed, not
    // followed); a missing page is no failure.
    Status remove(const QString &fileName);
    // Flushes the folder's entries to disk.
    void sync();

private:
    explicit BookFolder(int fd, QString path) : m_fd(fd), m_path(std::move(path)) {}
    int m_fd = -1;
    QString m_path;
};
