#pragma once

#include "concordanceexport.h"

#include <QString>

class ConcordanceQuery;
struct DatabaseLocation;

// tamvex-cli kwic: the concordance lines of query in the collection at
// location (as ConcordanceQuery reads it: plain, variant or extended), as
// TSV on standard output (title, page, left, hit, right; no header line),
// width characters of context on each side; a field a spreadsheet would
// take as a formula is quoted unless formulas is Raw. folder is the
// collection's folder as the command line gave it, for the hint that an
// index would help. Returns the exit code: 0 with lines; 1 with no query or
// no occurrence (the reason on standard error); 2 on a failure.
int kwicCommand(const DatabaseLocation &location, const ConcordanceQuery &query, int width, FormulaCells formulas,
                const QString &folder);
