#pragma once

#include "databaselocation.h"
#include "failure.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>

// The folder of a page path: its segments before the file name (split at
// "\" or "/", empty segments passed over), joined by "\". Empty for a page
// at the collection's top.
QString pageFolder(const QString &htm);

// A folder cut to its first depth segments (depth < 0: all of them).
QString cutFolder(const QString &folder, int depth);

// How much text a folder holds: every record whose page lies directly in
// it, with or without content.
struct FolderSize {
    std::int64_t records = 0;
    std::int64_t characters = 0; // code points of their content (UTF-8 read as the matcher reads it)
};

// Every folder of a collection (pageFolder of each record's page) with its
// size.
using FolderSizes = QHash<QString, FolderSize>;

// The code points of a UTF-8 value, each malformed byte counting as one
// (as the like matcher decodes it).
std::int64_t codePoints(std::string_view utf8);

// The folder sizes of the database at location. They are kept in its work
// folder (tamvex-folders-*.tsv, bound to the database file as it is now) so
// that only the first call after a change reads every record's content; a
// kept file that does not fit, cannot be read or is malformed is made anew,
// and one that cannot be written is only not kept. Failures: the database
// cannot be read; interruptedFailure() when cancel (may be null) is set.
Result<FolderSizes> readFolderSizes(const DatabaseLocation &location, const std::atomic<bool> *cancel);
