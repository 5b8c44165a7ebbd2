#pragma once

#include "windowlayout.h"

#include <QByteArray>

class QWidget;

// The reader's choice between the fixed layout and the reader's layout
// (F11 in the main window), kept per user as the variant switch is, and
// the layout a window takes on its screen.
namespace LayoutChoice {

// The settings key under which the choice is kept ("reader" or "fixed").
inline constexpr auto SettingsKey = "window/layout";

// The kept choice; the fixed layout when none was made.
WindowLayout kept();
void keep(WindowLayout layout);

// The layout a window whose fixed outer size is widthTwips x heightTwips
// starts in on the screen of widget (the primary screen when it has none):
// startingLayout() of the kept choice.
WindowLayout startingFor(const QWidget *widget, double widthTwips, double heightTwips);

// The reader's layout's last window geometry (QWidget::saveGeometry), kept
// for the next start; empty when none was kept.
QByteArray keptReaderGeometry();
void keepReaderGeometry(const QByteArray &geometry);

// The available area of the widget's screen (the primary screen's when it
// has none).
QRect availableArea(const QWidget *widget);
}
