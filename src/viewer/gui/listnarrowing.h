#pragma once

#include "resultrow.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QPushButton;
class QWidget;
class ResultGrid;

// The result list narrowed to the records of chosen folders, with a
// removable chip over the list's header row («只看：tcm\457 傷寒論 ✕»):
// removing it (a click) puts the whole list back; a new search drops it.
class ListNarrowing : public QObject {
    Q_OBJECT
public:
    // bind puts rows into the list as a search's rows are put there (row 1
    // current and shown).
    ListNarrowing(QWidget *window, ResultGrid *grid, std::function<void(const ResultRows &)> bind);

    // Keeps in the list only the rows whose page lies in one of folders
    // (page folders, "\" between segments; empty for the top), in their
    // order; label names them on the chip. Narrowing a narrowed list starts
    // again from the whole list.
    void narrow(const QStringList &folders, const QString &label);
    // The whole list again; the chip goes.
    void remove();
    // A new search's rows are listed: the narrowing is dropped, the list
    // left as it is.
    void forget();
    bool isNarrowed() const { return m_whole.has_value(); }
    QPushButton *chip() const { return m_chip; }
    // The chip goes where the list now lies.
    void place();

private:
    QWidget *m_window;
    ResultGrid *m_grid;
    std::function<void(const ResultRows &)> m_bind;
    QPushButton *m_chip;
    std::optional<ResultRows> m_whole; // the list before the narrowing
};
