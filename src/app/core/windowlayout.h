#pragma once

#include <QRect>
#include <QSize>

// How the program's windows lie on the screen.
enum class WindowLayout {
    Fixed,  // as designed: fixed places and sizes in twips, the main window borderless at the screen's corner
    Reader, // framed, movable and resizable windows whose list and page grow with them
};

// True when a window of this outer size (frame included) fits wholly in
// the available area of its screen.
bool fitsOnScreen(QSize outer, const QRect &available);

// The layout to start in: the kept choice, except that a fixed window that
// would not fit the available area (a high scale factor, a small screen)
// starts in the reader's layout, so that no control is ever out of reach.
// fixedOuter: the outer size of the fixed window in pixels.
WindowLayout startingLayout(WindowLayout kept, QSize fixedOuter, const QRect &available);

// Where a window of the reader's layout goes: its preferred outer size, or
// less where the available area is smaller (a margin of 2% kept on each
// side), centred in the area.
QRect readerGeometry(QSize preferred, const QRect &available);
