/*
 * Keeps two things in the user's native settings, the reader's layout choice and the
 * reader's-layout window geometry, and works out the layout a window starts in. startingFor
 * converts the window's fixed outer size from twips to pixels for the widget's screen. It then
 * passes that size, the kept choice and the screen's available area to startingLayout.
 */
#include "layoutchoice.h"

#include "twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {
// Per user, under the program's own name, beside the variant switch.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamvex"), QStringLiteral("Tamvex"));
}
}

namespace LayoutChoice {

WindowLayout kept()
{
    // Any stored value other than "reader", including no value at all, reads as the fixed layout.
    return userSettings().value(QLatin1String(SettingsKey)).toString() == QLatin1String("reader") ? WindowLayout::Reader
                                                                                                   : WindowLayout::Fixed;
}

void keep(WindowLayout layout)
{
    QSettings settings = userSettings();
    settings.setValue(QLatin1String(SettingsKey),
                      layout == WindowLayout::Reader ? QStringLiteral("reader") : QStringLiteral("fixed"));
    // Writes the value to storage now rather than at some later sync.
    settings.sync();
}

QByteArray keptReaderGeometry()
{
    return userSettings().value(QStringLiteral("window/readerGeometry")).toByteArray();
}

void keepReaderGeometry(const QByteArray &geometry)
{
    QSettings settings = userSettings();
    settings.setValue(QStringLiteral("window/readerGeometry"), geometry);
    settings.sync();
}

QRect availableArea(const QWidget *widget)
{
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    // When there is no screen at all, a 1024 x 768 area at the origin is used.
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

WindowLayout startingFor(const QWidget *widget, double widthTwips, double heightTwips)
{
    const QSize fixedOuter(Twips::toPixels(widthTwips, widget), Twips::toPixels(heightTwips, widget));
    return startingLayout(kept(), fixedOuter, availableArea(widget));
}
}
