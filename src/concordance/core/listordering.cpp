/*
 * Puts the result list's row numbers in the asked order by a weight that each distribution record
 * gives its row (hits or density). A stable sort keeps the search's order for ties.
 */
#include "listordering.h"

#include "distributiontree.h"

#include <algorithm>
#include <numeric>

std::vector<int> listOrder(const Distribution &distribution, int rowCount, ListOrdering ordering)
{
    std::vector<int> rows(std::size_t(std::max(rowCount, 0)));
    std::iota(rows.begin(), rows.end(), 0);
    if (ordering == ListOrdering::Specified)
        return rows;
    // A row's weight; -1 for a row no record of the distribution names.
    std::vector<double> weight(rows.size(), -1.0);
    for (const Distribution::Record &record : distribution.records) {
        // resultRow counts from 1; records outside the list's rows are passed over.
        const int row = record.resultRow - 1;
        if (row < 0 || row >= rowCount)
            continue;
        weight[std::size_t(row)] = ordering == ListOrdering::Hits ? double(record.hits)
                                                                  : hitsPerTenThousand(record.hits, record.characters);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [&](int a, int b) { return weight[std::size_t(a)] > weight[std::size_t(b)]; });
    return rows;
}
