/*
 * Finds the result-list row whose first two columns hold the given title and page, trying the
 * expected row first.
 */
#include "concordancerow.h"

#include "resultgrid.h"

int concordanceRow(const ResultGrid &grid, int expectedRow, const QString &subject, const QString &htm)
{
    const auto holds = [&](int row) { return grid.TextMatrix(row, 0) == subject && grid.TextMatrix(row, 1) == htm; };
    if (expectedRow >= 1 && expectedRow < grid.Rows() && holds(expectedRow))
        return expectedRow;
    // Row 0 is never searched, so 0 can mean that no row matched.
    for (int row = 1; row < grid.Rows(); ++row)
        if (holds(row))
            return row;
    return 0;
}
