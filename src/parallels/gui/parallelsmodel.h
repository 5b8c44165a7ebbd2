#pragma once

#include "parallel.h"

#include <QAbstractTableModel>

#include <vector>

// The orders the parallels window offers.
enum class ParallelSort { Score, Identity, Title };

// The parallels of one passage as a table: title, place (start in the
// record's content), aligned length, identity, score, exact, and the
// two-line alignment (as HTML, for the window's rich-text cells). Rows come
// in as a search finds them and stay in the order chosen.
class ParallelsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { TitleColumn, PlaceColumn, LengthColumn, IdentityColumn, ScoreColumn, AlignmentColumn, ColumnCount };
    // The role under which AlignmentColumn gives its HTML.
    static constexpr int HtmlRole = Qt::UserRole + 1;

    explicit ParallelsModel(QObject *parent = nullptr);

    void clear();
    // Adds parallels found, keeping the order chosen.
    void add(const std::vector<Parallel> &found);
    // Replaces every row (a search's final list).
    void setParallels(std::vector<Parallel> parallels);
    void sortBy(ParallelSort sort);
    ParallelSort sort() const { return m_sort; }

    const std::vector<Parallel> &parallels() const { return m_parallels; }
    // The parallel shown in a row; null outside the table.
    const Parallel *parallelAt(int row) const;
    // The rows' parallels in view order, as indexes into parallels().
    std::vector<int> viewOrder() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void order();

    std::vector<Parallel> m_parallels; // in view order
    ParallelSort m_sort = ParallelSort::Score;
};
