// The window's controls as the program creates them, in twips: their
// places, sizes, fonts and colours, and the tab order; and the two layouts
// they take (F11): the fixed one in twips, and the reader's, which grows
// with the window.

#include "frmtamvexmain.h"

#include "confinedpageview.h"
#include "fonts.h"
#include "graphicalbutton.h"
#include "layoutchoice.h"
#include "listnarrowing.h"
#include "pagehitview.h"
#include "programfolder.h"
#include "resultgrid.h"
#include "twips.h"
#include "variantswitch.h"
#include "extendedswitch.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>
#include <limits>

namespace {
// Below the panel picture (580 pixels), on the window's own colour.
void placeFixedCount(QLabel *count)
{
    Twips::setGeometry(count, 200, 8715, 3520, 330);
}
}

void FrmTamvexMain::createControls()
{
    m_panel = new QLabel(this);
    m_panel->setPixmap(QPixmap(QStringLiteral(":/tamvex/main-panel.png")));
    m_panel->setGeometry(QRect(QPoint(0, 0), m_panel->pixmap().size()));

    // Made bottom first: each control made later lies above the earlier ones.
    auto *imgBack = new QLabel(this); // no picture, under the browser: shows nothing
    imgBack->setObjectName(QStringLiteral("imgBack"));
    Twips::setGeometry(imgBack, 4080, 600, 135, 135);

    m_ct = new QLabel(QStringLiteral(u"第100000筆"), this);
    Twips::setGeometry(m_ct, 238, 730, 1695, 375);
    m_ct->setAlignment(Qt::AlignCenter);
    m_ct->setFrameShape(QFrame::Box);
    m_ct->setAutoFillBackground(true);
    QPalette labelColours = m_ct->palette();
    labelColours.setColor(QPalette::Window, QColor(255, 255, 192));
    labelColours.setColor(QPalette::WindowText, labelColours.color(QPalette::Highlight));
    m_ct->setPalette(labelColours);
    m_ct->setFont(QFont());
    m_ct->setToolTip(QStringLiteral(u"按目錄時可顯示第幾筆"));

    m_Grd1 = new ResultGrid(this);
    m_Grd1->setObjectName(QStringLiteral("Grd1"));
    Twips::setGeometry(m_Grd1, 240, 1200, 3375, 7125);
    m_Grd1->setFont(Fonts::arial(14.25));
    connect(m_Grd1, &ResultGrid::RowColChange, this, &FrmTamvexMain::Grd1_RowColChange);
    connect(m_Grd1, &ResultGrid::MouseMove, this, &FrmTamvexMain::Grd1_MouseMove);

    m_Command1 = new GraphicalButton(this);
    m_Command1->setObjectName(QStringLiteral("Command1"));
    Twips::setGeometry(m_Command1, 2630, 690, 1080, 480);
    m_Command1->setMaskColor(QColor(255, 0, 255));
    m_Command1->setPicture(QPixmap(QStringLiteral(":/tamvex/search-button.png")));
    m_Command1->setToolTip(QStringLiteral(u"多筆關鍵字搜尋ㄦ -->>結果顯示於內容標題區"));
    connect(m_Command1, &QAbstractButton::clicked, this, &FrmTamvexMain::Command1_Click);

    m_LblDesc = new QWebEngineView(this);
    m_LblDesc->setObjectName(QStringLiteral("LblDesc"));
    Twips::setGeometry(m_LblDesc, 3830, 225, 8000, 8115);
    // Pages load only the collection's own files: never the reader's, never
    // the network.
    m_pageGuard = new ConfinedPageView(m_LblDesc, this, {ProgramFolder()});
    m_pageHits = new PageHitView(m_LblDesc);
    // Record pages and the temporary page are code page 950.
    m_LblDesc->settings()->setDefaultTextEncoding(QStringLiteral("big5"));
    // Every record is one page at one path, so the browser takes each new
    // record for a reload of the last and would put it back at the last
    // one's scroll position: a record opens at its top instead.
    QWebEngineScript top;
    top.setName(QStringLiteral("tamvex-top"));
    top.setWorldId(QWebEngineScript::ApplicationWorld);
    top.setInjectionPoint(QWebEngineScript::DocumentCreation);
    top.setRunsOnSubFrames(false);
    top.setSourceCode(QStringLiteral("history.scrollRestoration = 'manual';"));
    m_LblDesc->page()->scripts().insert(top);

    m_TxtQuery = new QComboBox(this);
    m_TxtQuery->setObjectName(QStringLiteral("TxtQuery"));
    m_TxtQuery->setEditable(true);
    m_TxtQuery->setInsertPolicy(QComboBox::NoInsert);
    // A pasted query is searched whole, however long: no silent cut at the
    // line edit's default 32,767 characters.
    m_TxtQuery->lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    Twips::setGeometry(m_TxtQuery, 240, 240, 3500, 405);
    m_TxtQuery->setFont(Fonts::mingLiU(14.25, true));
    QPalette queryColours = m_TxtQuery->palette();
    queryColours.setColor(QPalette::Text, QColor(0, 0, 128));
    queryColours.setColor(QPalette::Base, queryColours.color(QPalette::Light));
    m_TxtQuery->setPalette(queryColours);
    resetQueryList();
    m_TxtQuery->setEditText(QStringLiteral("TxtQuery"));
    m_TxtQuery->setToolTip(QStringLiteral(u"輸入搜尋的關鍵字例 : 發熱  頭痛 "));
    connect(m_TxtQuery->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        int key = 13;
        TxtQuery_KeyPress(key);
    });
    m_TxtQuery->installEventFilter(this);

    m_variants = new VariantSwitch(this);
    Twips::setGeometry(m_variants->badge(), 2030, 730, 375, 375);
    m_extended = new ExtendedSwitch(this);
    Twips::setGeometry(m_extended->badge(), 1558, 730, 375, 375); // the right end of ct, beside «通»

    // The number of listed records: below the list and the panel, where
    // the fixed layout has no control.
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("recordCount"));
    m_count->setFont(Fonts::mingLiU(11));
    QPalette countColours = m_count->palette();
    countColours.setColor(QPalette::WindowText, QColor(255, 255, 255));
    m_count->setPalette(countColours);
    placeFixedCount(m_count);

    m_searching = new QLabel(tr("搜尋中……按 Esc 停止"), this);
    m_searching->setObjectName(QStringLiteral("searching"));
    m_searching->setAlignment(Qt::AlignCenter);
    m_searching->setFrameShape(QFrame::Box);
    m_searching->setAutoFillBackground(true);
    m_searching->setPalette(m_ct->palette());
    m_searching->hide();

    setTabOrder(m_Grd1, m_Command1);
    setTabOrder(m_Command1, m_LblDesc);
    setTabOrder(m_LblDesc, m_TxtQuery);
}

void FrmTamvexMain::toggleLayout()
{
    const WindowLayout next = m_layout == WindowLayout::Fixed ? WindowLayout::Reader : WindowLayout::Fixed;
    LayoutChoice::keep(next);
    applyLayout(next);
}

void FrmTamvexMain::applyLayout(WindowLayout layout)
{
    if (m_layout == WindowLayout::Reader && layout == WindowLayout::Fixed)
        LayoutChoice::keepReaderGeometry(saveGeometry());
    m_layout = layout;
    const bool shown = isVisible();
    QWidget *const focused = focusWidget();
    // A change of frame takes the window off the screen; it is shown again.
    setWindowFlag(Qt::FramelessWindowHint, layout == WindowLayout::Fixed);
    if (layout == WindowLayout::Fixed) {
        setOuterGeometryTwips(0, 0, 12120, 9100);
        placeFixed();
    } else {
        const QRect available = LayoutChoice::availableArea(this);
        const QByteArray kept = LayoutChoice::keptReaderGeometry();
        if (kept.isEmpty() || !restoreGeometry(kept) || !fitsOnScreen(frameGeometry().size(), available))
            setGeometry(readerGeometry(QSize(1280, 860), available));
        setGeometryOnScreen(geometry()); // its frame too, once the window manager has made it
        placeReader();
    }
    if (shown) {
        Show();
        if (focused)
            focused->setFocus(Qt::OtherFocusReason); // where the reader was
    }
}

// As the load step leaves the window: the list at 200 twips with its one
// column of 3500, the query box on the list's left edge.
void FrmTamvexMain::placeFixed()
{
    m_panel->show();
    Twips::setGeometry(m_TxtQuery, 200, 240, 3500, 405);
    Twips::setGeometry(m_ct, 238, 730, 1695, 375);
    Twips::setGeometry(m_variants->badge(), 2030, 730, 375, 375);
    Twips::setGeometry(m_extended->badge(), 1558, 730, 375, 375);
    Twips::setGeometry(m_Command1, 2630, 690, 1080, 480);
    Twips::setGeometry(m_Grd1, 200, 1200, 3520, 7125);
    m_Grd1->setColWidth(0, 3500);
    Twips::setGeometry(m_LblDesc, 3830, 225, 8000, 8115);
    placeFixedCount(m_count);
    updateCount();
    if (m_narrowing)
        m_narrowing->place();
}

// The controls of the left column keep their sizes and places at the top;
// the list widens with the window (a quarter of it, at least as wide as in
// the fixed layout) and grows downwards; the page takes the rest; the
// count of records runs along the bottom.
void FrmTamvexMain::placeReader()
{
    m_panel->hide();
    const int margin = Twips::toPixels(200, this);
    const int gap = Twips::toPixels(110, this);
    const int countHeight = m_count->fontMetrics().height() + 6;
    const int fixedList = Twips::toPixels(3520, this);
    const int listWidth = std::clamp(width() / 4, fixedList, std::max(fixedList, width() / 2));
    const int bottom = height() - countHeight - gap;
    m_TxtQuery->setGeometry(margin, Twips::toPixels(240, this), listWidth, Twips::toPixels(405, this));
    Twips::setGeometry(m_ct, 238, 730, 1695, 375);
    Twips::setGeometry(m_variants->badge(), 2030, 730, 375, 375);
    Twips::setGeometry(m_extended->badge(), 1558, 730, 375, 375);
    const QSize button(Twips::toPixels(1080, this), Twips::toPixels(480, this));
    m_Command1->setGeometry(QRect(QPoint(margin + listWidth - button.width(), Twips::toPixels(690, this)), button));
    const int listTop = Twips::toPixels(1200, this);
    m_Grd1->setGeometry(margin, listTop, listWidth, std::max(1, bottom - listTop));
    m_Grd1->setColWidth(0, int(Twips::fromPixels(m_Grd1->viewport()->width(), this)));
    const int pageLeft = margin + listWidth + gap;
    const int pageTop = Twips::toPixels(225, this);
    m_LblDesc->setGeometry(pageLeft, pageTop, std::max(1, width() - pageLeft - margin), std::max(1, bottom - pageTop));
    m_count->setGeometry(margin, height() - countHeight - gap / 2, std::max(1, width() - 2 * margin), countHeight);
    updateCount();
    if (m_narrowing)
        m_narrowing->place();
}

void FrmTamvexMain::resizeEvent(QResizeEvent *event)
{
    TamvexForm::resizeEvent(event);
    if (m_layout == WindowLayout::Reader)
        placeReader();
}
