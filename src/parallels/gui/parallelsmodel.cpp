/*
 * Holds a passage's parallels as a table model, with the vector kept in display order at all
 * times. Every change (clear, partial add, final replace or new sort) resets the model. The add,
 * replace and sort changes also re-sort the vector through order. data serves the plain alignment
 * for display, HTML under HtmlRole for the delegate and the found text as a tooltip.
 */
#include "parallelsmodel.h"

#include "alignmentview.h"
#include "parallelsearch.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

ParallelsModel::ParallelsModel(QObject *parent) : QAbstractTableModel(parent) {}

void ParallelsModel::clear()
{
    beginResetModel();
    m_parallels.clear();
    endResetModel();
}

void ParallelsModel::add(const std::vector<Parallel> &found)
{
    if (found.empty())
        return;
    // A whole reset, not a row insert, because re-sorting may move existing rows as well as add
    // new ones.
    beginResetModel();
    m_parallels.insert(m_parallels.end(), found.begin(), found.end());
    order();
    endResetModel();
}

void ParallelsModel::setParallels(std::vector<Parallel> parallels)
{
    beginResetModel();
    m_parallels = std::move(parallels);
    order();
    endResetModel();
}

void ParallelsModel::sortBy(ParallelSort sort)
{
    beginResetModel();
    m_sort = sort;
    order();
    endResetModel();
}

void ParallelsModel::order()
{
    // Score order always comes first. The identity and title sorts are stable, so ties within them
    // stay ordered by score: two parallels at 90% stay best score first.
    sortParallels(m_parallels); // score first; the other orders keep it for ties
    if (m_sort == ParallelSort::Identity) {
        std::stable_sort(m_parallels.begin(), m_parallels.end(),
                         [](const Parallel &a, const Parallel &b) { return a.identity > b.identity; });
    } else if (m_sort == ParallelSort::Title) {
        // Titles are compared with Traditional Chinese (Taiwan) collation instead of by code unit.
        QCollator collator(QLocale(QLocale::Chinese, QLocale::Taiwan));
        std::stable_sort(m_parallels.begin(), m_parallels.end(),
                         [&](const Parallel &a, const Parallel &b) { return collator.compare(a.subject, b.subject) < 0; });
    }
}

const Parallel *ParallelsModel::parallelAt(int row) const
{
    // Rows outside 0 to size-1, including -1 from an invalid index, give null; data and
    // activateRow depend on this.
    return row >= 0 && row < int(m_parallels.size()) ? &m_parallels[std::size_t(row)] : nullptr;
}

std::vector<int> ParallelsModel::viewOrder() const
{
    std::vector<int> view(m_parallels.size());
    // The vector itself is in view order, so the view order is always 0, 1, 2 and so on.
    std::iota(view.begin(), view.end(), 0);
    return view;
}

int ParallelsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_parallels.size());
}

int ParallelsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ParallelsModel::data(const QModelIndex &index, int role) const
{
    const Parallel *p = parallelAt(index.row());
    if (!p)
        return {};
    // HtmlRole and the tooltip apply only to the alignment column; other columns return nothing
    // for them.
    if (role == HtmlRole && index.column() == AlignmentColumn)
        return alignmentHtml(p->alignment);
    if (role == Qt::ToolTipRole && index.column() == AlignmentColumn)
        return p->text;
    // Numeric columns are right-aligned; title and alignment keep the default alignment.
    if (role == Qt::TextAlignmentRole && index.column() != TitleColumn && index.column() != AlignmentColumn)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case TitleColumn:
        // An exact copy is flagged in the title text itself, since the table has no separate exact
        // column.
        return p->exact ? tr("%1 (exact copy)").arg(p->subject) : p->subject;
    case PlaceColumn:
        return p->start;
    case LengthColumn:
        // Length shows countedLength, not the raw length field, so it matches the counted
        // characters the window asks for.
        return p->countedLength();
    case IdentityColumn:
        return QStringLiteral("%1%").arg(p->identity);
    case ScoreColumn:
        return p->score;
    case AlignmentColumn:
        return alignmentPlain(p->alignment);
    default:
        return {};
    }
}

QVariant ParallelsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case TitleColumn:
        return tr("Title");
    case PlaceColumn:
        return tr("Place");
    case LengthColumn:
        return tr("Length");
    case IdentityColumn:
        return tr("Identity");
    case ScoreColumn:
        return tr("Score");
    case AlignmentColumn:
        return tr("Passage / found text");
    default:
        return {};
    }
}
