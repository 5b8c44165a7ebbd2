#pragma once

#include <memory>

#include "queryplan.h"

#include <QString>

class VariantTable;

// The search whose rows the result list holds, set when its rows are shown:
// what the concordance (F9), the count of listed records and whatever else
// speaks of "the listed search" read, whatever the query box holds since.
// The page's marks take their terms from the query box, not from here.
class ExtendedMatcher;

struct ListedSearch {
    QString query;                          // the trimmed query box text searched
    QueryPlan plan;                         // its statement and mode
    const VariantTable *variants = nullptr; // the table it used; null for an exact search
    std::shared_ptr<const ExtendedMatcher> extended; // the extended query it was read as; null for a plain one
};
