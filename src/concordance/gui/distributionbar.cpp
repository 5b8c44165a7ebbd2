/*
 * Paints a red bar over the styled cell, its width the BarRole share clamped to 0..1.
 */
#include "distributionbar.h"

#include <QPainter>

#include <algorithm>

void DistributionBar::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index); // the selection's background
    const double share = std::clamp(index.data(BarRole).toDouble(), 0.0, 1.0);
    QRect bar = option.rect.adjusted(2, 3, -2, -3);
    // Any share above zero keeps at least one pixel, so a tiny share still shows.
    bar.setWidth(std::max(share > 0 ? 1 : 0, int(bar.width() * share)));
    painter->fillRect(bar, QColor(176, 32, 32));
}
