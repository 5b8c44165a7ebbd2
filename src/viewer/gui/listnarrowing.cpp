/*
 * Holds a copy of the listed search's rows and rebinds the result grid with them: reordered,
 * narrowed to chosen folders, or narrowed to the rows a second query also found. The copy is taken
 * from the grid by takeListed, just before the first reorder or narrowing, and is never replaced
 * until listed() resets it. Every change goes through apply, which builds the row set from that
 * copy and hands it to the bind callback. While a narrowing is in force a chip lies over the list,
 * and clicking it calls remove.
 */
#include "listnarrowing.h"

#include "distributiontree.h"
#include "foldersizes.h"
#include "resultgrid.h"
#include "twips.h"

#include <QPushButton>

#include <algorithm>

// Both the object and the chip are children of the window and go with it. The chip is the window's
// child, not the grid's, so it can lie over the grid's header row.
ListNarrowing::ListNarrowing(QWidget *window, ResultGrid *grid, std::function<void(const ResultRows &)> bind)
    : QObject(window), m_window(window), m_grid(grid), m_bind(std::move(bind)), m_chip(new QPushButton(window))
{
    m_chip->setObjectName(QStringLiteral("narrowingChip"));
    m_chip->setStyleSheet(QStringLiteral("QPushButton { background: #fff4d6; border: 1px solid #b08a2e; "
                                         "border-radius: 8px; padding: 1px 8px; text-align: left; }"));
    m_chip->setFocusPolicy(Qt::NoFocus); // the keys stay where the reader is
    m_chip->hide();
    connect(m_chip, &QPushButton::clicked, this, &ListNarrowing::remove);
}

ListNarrowing::RowKey ListNarrowing::keyOf(const ResultRow &row)
{
    // The NUL between title and page keeps pairs such as ("ab", "c") and ("a", "bc") from giving
    // the same key.
    return row.subject + QChar(0) + row.htm;
}

void ListNarrowing::listed()
{
    // Clearing m_taken makes the next takeListed copy the new search's rows. The chip is hidden
    // without a rebind because the grid already holds those rows.
    m_listed = ResultRows();
    m_taken = false;
    m_order.clear();
    m_folders.clear();
    m_within.reset();
    m_narrowed = false;
    m_chip->hide();
}

// The grid holds the listed rows as the search gave them until the first
// reorder or narrowing.
void ListNarrowing::takeListed()
{
    // Only the first call copies. Later the grid may hold a reordered or narrowed list, which must
    // not replace the search's own rows.
    if (!m_taken)
        m_listed = m_grid->DataSource();
    m_taken = true;
}

int ListNarrowing::listedRows()
{
    takeListed();
    return int(m_listed.size());
}

void ListNarrowing::reorder(std::vector<int> order)
{
    takeListed();
    // apply reads m_listed at each entry of the order, so an order of the right length must hold
    // only values from 0 to n - 1.
    if (!order.empty() && order.size() != m_listed.size())
        return; // the order of another list
    m_order = std::move(order);
    // The narrowing in force stays; only the order of the rows changes.
    apply(m_narrowed);
}

bool ListNarrowing::narrow(const QStringList &folders, const QString &label)
{
    takeListed();
    // A folder narrowing replaces a search-within one. If it keeps no row, the previous folders
    // come back and the grid still shows what it showed.
    const QStringList before = m_folders;
    m_folders = folders;
    m_within.reset();
    if (!apply(true)) {
        m_folders = before;
        return false;
    }
    m_chip->setText(tr("Only: %1 ✕").arg(label));
    return true;
}

bool ListNarrowing::searchWithin(const ResultRows &within, const QString &query)
{
    takeListed();
    // The previous set is kept aside so that a second query matching none of the listed rows
    // leaves m_within as it was.
    std::optional<QSet<RowKey>> before = std::move(m_within);
    m_within = QSet<RowKey>();
    for (const ResultRow &row : within)
        m_within->insert(keyOf(row));
    m_folders.clear();
    if (!apply(true)) {
        m_within = std::move(before);
        return false;
    }
    m_chip->setText(tr("Within the results: %1 ✕").arg(query));
    return true;
}

void ListNarrowing::remove()
{
    // With no narrowing there is nothing to undo, and no rebind moves the current row back to row
    // 1.
    if (!m_narrowed)
        return;
    m_folders.clear();
    m_within.reset();
    // The chosen order stays: remove drops only the filters, not a reorder.
    apply(false);
}

// Binds the listed rows in the chosen order, narrowed when asked; false
// (and nothing bound) when the narrowing keeps no row.
bool ListNarrowing::apply(bool narrowing)
{
    ResultRows rows;
    rows.keepAlive = m_listed.keepAlive;
    for (std::size_t i = 0; i < m_listed.size(); ++i) {
        // With an order, place i shows listed row m_order[i]. For example, the order {2, 0, 1}
        // lists the search's third row first.
        const ResultRow &row = m_listed[m_order.empty() ? i : std::size_t(m_order[i])];
        // The filters combine: a row must lie in one of the chosen folders (when any are set) and
        // be in m_within (when it is set). With narrowing false, both are ignored.
        if (narrowing && !m_folders.isEmpty()) {
            const QString folder = pageFolder(row.htm);
            if (std::none_of(m_folders.begin(), m_folders.end(),
                             [&](const QString &chosen) { return folderWithin(folder, chosen); }))
                continue;
        }
        if (narrowing && m_within && !m_within->contains(keyOf(row)))
            continue;
        rows.push_back(row);
    }
    // An empty result changes nothing here: the grid, the chip and m_narrowed stay, and the caller
    // puts its filter back.
    if (rows.empty())
        return false;
    m_narrowed = narrowing;
    m_bind(rows);
    // The chip is placed before it is shown, so it appears at the grid's present position. raise
    // keeps it above the grid.
    if (m_narrowed) {
        place();
        m_chip->show();
        m_chip->raise();
    } else {
        m_chip->hide();
    }
    return true;
}

void ListNarrowing::place()
{
    // Over the list's header row: the list is no longer all the search found.
    m_chip->setGeometry(m_grid->x(), m_grid->y(), m_grid->width(), Twips::toPixels(375, m_window));
    m_chip->setToolTip(m_chip->text() + QLatin1Char('\n') + tr("Click to show the whole list again"));
}
