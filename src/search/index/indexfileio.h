#pragma once

// What the index file's writer and reader share: failures naming the file,
// whole reads at an offset and the header's binding to the database.

#include "failure.h"
#include "filestamp.h"
#include "indexformat.h"

#include <QCoreApplication>
#include <QString>

#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace IndexFile {

inline Failure fileFailure(const QString &path, const QString &why)
{
    return Failure{FailureNumber::DatabaseOpen, QCoreApplication::translate("IndexFile", "Index file '%1': %2").arg(path, why)};
}

// Reads exactly bytes at at; false on a read error or the file's end.
inline bool readAt(int fd, void *into, std::uint64_t bytes, std::uint64_t at)
{
    auto *p = static_cast<char *>(into);
    while (bytes) {
        const ssize_t n = ::pread(fd, p, bytes, off_t(at));
        if (n <= 0)
            return false;
        p += n;
        at += std::uint64_t(n);
        bytes -= std::uint64_t(n);
    }
    return true;
}

// The header was made for the database file as it is now.
inline bool sameStamp(const Header &h, const FileStamp &s)
{
    return h.device == s.device && h.inode == s.inode && h.size == s.size && h.modifiedNs == s.modifiedNs
        && h.changedNs == s.changedNs && h.headHash == s.headHash;
}
}
