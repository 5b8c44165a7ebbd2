#pragma once

#include "databaselocation.h"
#include "resultwalk.h"
#include "searchcancel.h"
#include "searchrun.h"

#include <QString>

class ExtendedMatcher;
class TermIndexRegistry;

// The records an extended query finds, told the way the walk over a
// query's records reads them: the all-terms order (date descending, ties by
// row id), the content deciding, and as the index's candidates the records
// holding every unit outside "!" (extendedCandidates). matcher must outlive
// the filter.
RecordFilter extendedFilter(const ExtendedMatcher &matcher);

// Lists the records of the database at location that the extended query
// matches, in that order, as runSearch hands rows back: Rows, or NoRows
// with noResultMessage(queryText) (queryText: the trimmed query as typed),
// or Failed with the database's failure, or Cancelled once cancel (may be
// null) is set. A query of no clause lists every record as the plain search
// does. With an index made from the file as it is now, only its candidates
// are read (forEachResultRecord). Shows nothing; safe on a worker.
SearchOutcome runExtendedSearch(const ExtendedMatcher &matcher, const QString &queryText,
                                const DatabaseLocation &location, TermIndexRegistry *index = nullptr,
                                const SearchCancel *cancel = nullptr);
