#include "pagezoom.h"

#include <QApplication>
#include <QSettings>
#include <QWebEngineView>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// The steps a browser offers, from half to three times the size.
constexpr std::array<double, 13> Steps{0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamvex"), QStringLiteral("Tamvex"));
}

// The nearest step to a kept factor (a settings file edited by hand).
double nearestStep(double factor)
{
    return *std::min_element(Steps.begin(), Steps.end(),
                             [factor](double a, double b) { return std::abs(a - factor) < std::abs(b - factor); });
}
}

PageZoom::PageZoom(QWidget *window, QWebEngineView *page, QWidget *list)
    : QObject(window), m_window(window), m_page(page), m_list(list), m_listFont(list->font())
{
    bool ok = false;
    const double kept = userSettings().value(QLatin1String(SettingsKey), 1.0).toDouble(&ok);
    m_factor = ok && std::isfinite(kept) ? nearestStep(kept) : 1.0;
    apply();
    qApp->installEventFilter(this);
}

PageZoom::~PageZoom()
{
    qApp->removeEventFilter(this);
}

void PageZoom::zoomIn()
{
    const auto next = std::upper_bound(Steps.begin(), Steps.end(), m_factor + 1e-9);
    if (next != Steps.end())
        setFactor(*next);
}

void PageZoom::zoomOut()
{
    const auto next = std::lower_bound(Steps.begin(), Steps.end(), m_factor - 1e-9);
    if (next != Steps.begin())
        setFactor(*(next - 1));
}

void PageZoom::reset()
{
    setFactor(1.0);
}

void PageZoom::setFactor(double factor)
{
    m_factor = factor;
    QSettings settings = userSettings();
    settings.setValue(QLatin1String(SettingsKey), factor);
    settings.sync();
    apply();
}

void PageZoom::apply()
{
    m_page->setZoomFactor(m_factor);
    QFont font = m_listFont;
    font.setPointSizeF(m_listFont.pointSizeF() * m_factor);
    m_list->setFont(font);
}

bool PageZoom::eventFilter(QObject *watched, QEvent *event)
{
    // Ctrl+wheel over any control of the window, the page included (whose
    // browser would otherwise zoom the page alone): one step per notch.
    if (event->type() != QEvent::Wheel || !watched->isWidgetType())
        return false;
    auto *wheel = static_cast<QWheelEvent *>(event);
    if (!(wheel->modifiers() & Qt::ControlModifier) || static_cast<QWidget *>(watched)->window() != m_window)
        return false;
    const int delta = wheel->angleDelta().y();
    if (delta > 0)
        zoomIn();
    else if (delta < 0)
        zoomOut();
    return true;
}
