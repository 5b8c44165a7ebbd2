#pragma once

#include "distribution.h"

#include <vector>

// How the result list is ordered.
enum class ListOrdering {
    Specified, // as the search lists its records
    Hits,      // by a record's hits, most first
    Density,   // by a record's hits per 10,000 characters, most first
};

// The result list's rows (0 to rowCount - 1, in the search's order) in the
// order asked for, from a distribution read with DistributionDetail::Records
// of the same search. Ties keep the search's order; rows the distribution
// does not name (a record without content) follow the rest in theirs.
std::vector<int> listOrder(const Distribution &distribution, int rowCount, ListOrdering ordering);
