/*
 * Chooses between the fixed and reader layouts and places reader windows, working only from the
 * sizes it is given.
 */
#include "windowlayout.h"

#include <algorithm>

bool fitsOnScreen(QSize outer, const QRect &available)
{
    return outer.width() <= available.width() && outer.height() <= available.height();
}

WindowLayout startingLayout(WindowLayout kept, QSize fixedOuter, const QRect &available)
{
    if (kept == WindowLayout::Reader || !fitsOnScreen(fixedOuter, available))
        return WindowLayout::Reader;
    return WindowLayout::Fixed;
}

QRect readerGeometry(QSize preferred, const QRect &available)
{
    const int marginX = available.width() / 50;
    const int marginY = available.height() / 50;
    // With a 1920x1080 area the margins are 38 and 21, so a preferred 2000x900 becomes 1844x900;
    // neither side goes below 1 pixel.
    const int width = std::max(1, std::min(preferred.width(), available.width() - 2 * marginX));
    const int height = std::max(1, std::min(preferred.height(), available.height() - 2 * marginY));
    QRect placed(0, 0, width, height);
    placed.moveCenter(available.center());
    return placed;
}
