#pragma once

#include <QString>

class ConcordanceQuery;
struct DatabaseLocation;

// tamvex-cli stats: one line per folder group that holds a record the
// query finds in the collection at location (plain, variant or extended, as
// ConcordanceQuery reads it): group TAB records TAB hits TAB characters.
// The group is the page path's folder cut to its first depth segments (all
// when depth < 0), segments joined by "\", empty for pages at the top; the
// characters are those of every record of the group. Lines ordered by hits,
// most first, then by group. noResult is the search's message for a query
// that finds nothing; folder is the collection's folder as the command line
// gave it, for the hint that an index would help. Returns the exit code as
// search does: 0 with lines; 1 when nothing is found; 2 on a failure.
int statsCommand(const DatabaseLocation &location, const ConcordanceQuery &query, int depth, const QString &noResult,
                 const QString &folder);
