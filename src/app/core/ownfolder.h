#pragma once

#include <QString>

// A folder the program writes its own files into (the term index, its
// scratch files), opened once and then reached by its descriptor, so that a
// link swapped in for it later changes nothing. It is used only when it is
// a real folder (not a link), owned by this user or by root, and not
// writable by everyone unless its sticky bit keeps others from removing or
// renaming what this user makes there.
class OwnFolder {
public:
    // Makes the folder (and its parents) when it is missing, then opens it.
    static OwnFolder open(const QString &path);

    OwnFolder() = default;
    OwnFolder(OwnFolder &&other) noexcept;
    OwnFolder &operator=(OwnFolder &&other) noexcept;
    OwnFolder(const OwnFolder &) = delete;
    OwnFolder &operator=(const OwnFolder &) = delete;
    ~OwnFolder();

    bool isOpen() const { return m_fd >= 0; }
    int descriptor() const { return m_fd; }
    const QString &path() const { return m_path; }
    // Why it cannot be used, naming the folder, in the reader's words.
    const QString &failure() const { return m_failure; }

private:
    int m_fd = -1;
    QString m_path;
    QString m_failure;
};
