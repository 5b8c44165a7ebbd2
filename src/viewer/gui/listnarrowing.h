#pragma once

#include "resultrow.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPushButton;
class QWidget;
class ResultGrid;

// What the result list shows of the listed search's rows: all of them in
// the search's order, or reordered (by hits), and narrowed to the records
// of chosen folders or to those a second query also finds (search within
// results). A narrowing shows as a removable chip over the list's header
// row («只看：tcm\457 傷寒論 ✕»): removing it (a click) puts the wider list
// back; a new search drops it.
class ListNarrowing : public QObject {
    Q_OBJECT
public:
    // bind puts rows into the list as a search's rows are put there (row 1
    // current and shown).
    ListNarrowing(QWidget *window, ResultGrid *grid, std::function<void(const ResultRows &)> bind);

    // A new search's rows are listed (as the grid holds them now): any
    // narrowing and order of the previous list is dropped.
    void listed();
    // The listed rows (0 to n - 1 in the search's order) in this order
    // (listOrder); an empty order is the search's own.
    void reorder(std::vector<int> order);
    // Keeps in the list only the rows whose page lies in one of folders
    // (page folders, "\" between segments; empty for the top); label names
    // them on the chip. False when none of the rows is there (nothing
    // changes then).
    bool narrow(const QStringList &folders, const QString &label);
    // Keeps only the rows that are also in within (a second query's rows,
    // matched by title and page), the chip naming query. False when none is.
    bool searchWithin(const ResultRows &within, const QString &query);
    // The wider list again; the chip goes.
    void remove();
    bool isNarrowed() const { return m_narrowed; }
    // How many rows the listed search gave.
    int listedRows();
    QPushButton *chip() const { return m_chip; }
    // The chip goes where the list now lies.
    void place();

private:
    using RowKey = QString; // title and page, as the list shows them
    static RowKey keyOf(const ResultRow &row);
    void takeListed();
    bool apply(bool narrowing);

    QWidget *m_window;
    ResultGrid *m_grid;
    std::function<void(const ResultRows &)> m_bind;
    QPushButton *m_chip;
    ResultRows m_listed;      // the listed search's rows, in its order, once taken from the list
    bool m_taken = false;     // m_listed holds them (taken when first needed: most lists are never narrowed)
    std::vector<int> m_order; // empty: the search's order
    QStringList m_folders;    // the folders kept; empty: every folder
    std::optional<QSet<RowKey>> m_within; // the rows a second query found
    bool m_narrowed = false;
};
