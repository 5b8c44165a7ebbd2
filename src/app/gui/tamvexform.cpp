/*
 * Gives each program window a load, show, hide and unload life cycle, and reports its loaded state
 * to Forms. Load, Show and Hide all run through Load, which runs Form_Load at most once per
 * window. Unload runs Form_Unload, hides the window and deletes it later. A close from the title
 * bar is routed to Unload. Size and placement requests that need the window manager's frame are
 * stored as pending and retried from event() on show, move, resize, activation and expose, until
 * the frame can be measured.
 */
#include "tamvexform.h"

#include "forms.h"
#include "layoutchoice.h"
#include "twips.h"

#include <QCloseEvent>
#include "resources.h"

#include <QIcon>
#include <QWindow>

#include <algorithm>

TamvexForm::TamvexForm(const QString &formName, QWidget *parent) : QWidget(parent), m_formName(formName)
{
    initTamvexResources();
    // Closing a window never quits the application by itself; Forms decides when the program ends.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(QIcon(QStringLiteral(":/tamvex/icon.png")));
}

TamvexForm::~TamvexForm()
{
    // A window destroyed while still loaded is also reported to Forms as unloaded.
    if (m_loaded)
        Forms::noteUnloaded(this);
}

void TamvexForm::Load()
{
    if (m_loaded)
        return;
    // The flag is set before Form_Load, so a Load or Show made from inside Form_Load returns at
    // once instead of running the load step again.
    m_loaded = true;
    Forms::noteLoaded(this);
    Form_Load();
}

void TamvexForm::Show()
{
    Load();
    // Form_Load may have unloaded the window, clearing the flag; such a window is not shown.
    if (!m_loaded)
        return;
    show();
    raise();
    activateWindow();
}

void TamvexForm::Hide()
{
    Load();
    hide();
}

void TamvexForm::Unload()
{
    if (!m_loaded || m_unloading)
        return;
    // The flag is never cleared: it blocks a second unload from Form_Unload or from a close during
    // hide, and the object is deleted afterwards.
    m_unloading = true;
    Form_Unload();
    hide();
    m_loaded = false;
    Forms::noteUnloaded(this);
    deleteLater();
}

void TamvexForm::setOuterGeometryTwips(double left, double top, double width, double height)
{
    move(Twips::toPixels(left, this), Twips::toPixels(top, this));
    const QSize outer(qMax(1, Twips::toPixels(width, this)), qMax(1, Twips::toPixels(height, this)));
    resize(outer);
    m_pendingOuterSize = outer;
    applyPendingOuterSize();
}

void TamvexForm::applyPendingOuterSize()
{
    // Without a window manager there is never a frame; the size is then the
    // outer size already.
    if (m_pendingOuterSize.isEmpty() || !isWindow() || !isVisible())
        return;
    // Example: an outer size of 800 x 600 with a frame of 16 x 39 leaves an inner size of 784 x
    // 561. A frame of zero in both directions means the window is not framed yet, so the size
    // stays pending.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    const QSize outer = m_pendingOuterSize;
    m_pendingOuterSize = QSize();
    resize(qMax(1, outer.width() - frame.width()), qMax(1, outer.height() - frame.height()));
}

void TamvexForm::setGeometryOnScreen(const QRect &geometry)
{
    m_pendingOuterSize = QSize();
    setGeometry(geometry);
    m_pendingFit = true;
    applyPendingFit();
}

void TamvexForm::applyPendingFit()
{
    if (!m_pendingFit || !isWindow() || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    // A zero frame on an exposed window is taken as real and fitted with zero margins.
    if (frame == inner && windowHandle() && !windowHandle()->isExposed())
        return; // not framed yet
    m_pendingFit = false;
    const QRect available = LayoutChoice::availableArea(this);
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                           frame.bottom() - inner.bottom());
    const QSize most = available.size().shrunkBy(margins);
    if (inner.width() > most.width() || inner.height() > most.height())
        resize(std::max(1, std::min(inner.width(), most.width())), std::max(1, std::min(inner.height(), most.height())));
    QRect outer = frameGeometry();
    outer.setSize(size().grownBy(margins));
    // Keeps the frame inside the available area. Example: with an area 1920 wide and an outer
    // width of 800, a left edge of 1500 clamps to 1120. The std::max keeps clamp's bounds ordered
    // when the window is wider than the area.
    const QPoint topLeft(std::clamp(outer.left(), available.left(), std::max(available.left(), available.right() - outer.width() + 1)),
                         std::clamp(outer.top(), available.top(), std::max(available.top(), available.bottom() - outer.height() + 1)));
    if (topLeft != outer.topLeft())
        move(topLeft);
}

void TamvexForm::setBackgroundColour(const QColor &colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colour);
    setPalette(colours);
    setAutoFillBackground(true);
}

bool TamvexForm::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::WindowActivate:
    case QEvent::Expose:
        applyPendingOuterSize();
        applyPendingFit();
        break;
    case QEvent::Hide:
        // A size still pending when the window hides is dropped and not applied on a later show.
        m_pendingOuterSize = QSize();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void TamvexForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    Unload();
}
