#pragma once

#include <QStyledItemDelegate>

// Draws the left context cut from its far end: the characters next to the
// hit are the ones a reader needs, so a context wider than its column loses
// "…" on the left, not beside the hit.
class LeftContextDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
