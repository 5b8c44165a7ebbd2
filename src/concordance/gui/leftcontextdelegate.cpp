/*
 * Sets left-side eliding on the standard item style options.
 */
#include "leftcontextdelegate.h"

void LeftContextDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->textElideMode = Qt::ElideLeft;
}
