#pragma once

#include <QStyledItemDelegate>

// Draws a cell's share (a number from 0 to 1 in BarRole) as a bar across
// the cell, so that the folders with the most hits stand out at a glance.
class DistributionBar : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int BarRole = Qt::UserRole + 1;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
