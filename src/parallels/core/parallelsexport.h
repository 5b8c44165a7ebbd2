#pragma once

#include "concordanceexport.h"
#include "parallel.h"

#include <QByteArray>

#include <vector>

// The parallels (indexes into parallels, in that order) as a table: title,
// page, start, length, identity, score, exact, the found text, and the
// alignment's two lines (passage, found text), after a header row in the
// reader's language when header is Reader (field names when FieldNames).
// CSV or TSV as the concordance writes them; formula-like cells quoted.
QByteArray parallelsText(const std::vector<Parallel> &parallels, const std::vector<int> &order,
                         ConcordanceFormat format, ConcordanceHeader header);
