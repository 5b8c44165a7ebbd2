#pragma once

#include "databaselocation.h"
#include "searchcancel.h"
#include "searchrun.h"

#include <QString>

#include <optional>

class ExtendedMatcher;
class TermIndexRegistry;

// Lists the records of the database at location that the extended query
// matches, in the order of an all-terms search (date descending, ties by
// row id), as runSearch hands rows back: Rows, or NoRows with
// noResultMessage(queryText) (queryText: the trimmed query as typed), or
// Failed with the database's failure, or Cancelled once cancel (may be
// null) is set. A query of no clause lists every record as the plain search
// does. With an index made from an SQLite file as it is now, only the
// records its postings name are read (every unit's, a union for "|"); the
// content of each record read decides. Shows nothing; safe on a worker.
SearchOutcome runExtendedSearch(const ExtendedMatcher &matcher, const QString &queryText,
                                const DatabaseLocation &location, TermIndexRegistry *index = nullptr,
                                const SearchCancel *cancel = nullptr);

// The same rows through the index alone: nullopt when there is no index
// made from the SQLite file at databasePath as it is now, or it cannot
// answer (damaged, or the file is not what it describes).
std::optional<Result<ResultRows>> extendedRowsFromIndex(const ExtendedMatcher &matcher, TermIndexRegistry &registry,
                                                        const QString &databasePath,
                                                        const SearchCancel *cancel = nullptr);
