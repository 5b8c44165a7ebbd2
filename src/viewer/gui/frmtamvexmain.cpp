#include "frmtamvexmain.h"

#include "backgroundsearch.h"
#include "concordancerow.h"
#include "confinedpageview.h"

#include "termindexregistry.h"

#include "distributionlink.h"
#include "listnarrowing.h"
#include "displayterms.h"
#include "filetests.h"
#include "fonts.h"
#include "frmconcordance.h"
#include "forms.h"
#include "graphicalbutton.h"
#include "highlightedpagewriter.h"
#include "keypreview.h"
#include "keyrouting.h"
#include "layoutchoice.h"
#include "messagebox.h"
#include "modtamvex.h"
#include "pagecontextmenu.h"
#include "pagehitview.h"
#include "pageprinter.h"
#include "pagezoom.h"
#include "programfolder.h"
#include "queryplan.h"
#include "recordprinter.h"
#include "resultgrid.h"
#include "rowtooltip.h"
#include "searchrun.h"
#include "twips.h"
#include "workfolder.h"
#include "variantswitch.h"
#include "extendedswitch.h"
#include "extendedmatcher.h"
#include "extendedpagemarking.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <limits>

namespace {
const QString kListHeader = QStringLiteral(u"內容標題 或 查詢結果");
const QString kOpenEditor = QStringLiteral(u"條件存取");
const QString kResetList = QStringLiteral(u"條件清除");

}

FrmTamvexMain::FrmTamvexMain() : TamvexForm(QStringLiteral("FrmTamvexMain"))
{
    setWindowTitle(productLabel() + QStringLiteral(u"-目錄瀏覽 & 關鍵字搜尋"));
    setFont(Fonts::arial(14.25));
    resize(Twips::toPixels(12000, this), Twips::toPixels(8730, this));
    // The panel's own colour, where the client area is larger than the panel.
    setBackgroundColour(QColor(96, 126, 166));
    createControls();
    m_search = new BackgroundSearch(this);
    // The reports come with the runner as their context, so that a record
    // display they lead to is a plain call, not one a signal of the window's
    // own made.
    connect(m_search, &BackgroundSearch::finished, m_search,
            [this](quint64 generation, const SearchOutcome &outcome) { searchFinished(generation, outcome); });
    connect(m_search, &BackgroundSearch::firstRows, m_search,
            [this](quint64 generation, const SearchOutcome &outcome) { searchFirstRows(generation, outcome); });
    connect(m_search, &BackgroundSearch::concordanceFinished, m_search,
            [this](quint64 generation, const ConcordanceOutcome &outcome) { concordanceFinished(generation, outcome); });
    m_narrowing = new ListNarrowing(this, m_Grd1, [this](const ResultRows &rows) { bindRows(rows); });
    m_distribution = new DistributionLink(this, m_search, m_narrowing,
                                          DistributionLink::Hooks{[this] { return searchLocation(); },
                                                                  [this]() -> const ListedSearch & { return m_listed; },
                                                                  [this] { return m_index.get(); }});
    m_zoom = new PageZoom(this, m_LblDesc, m_Grd1);
    // A page loads at the browser's zoom of its own; it takes the window's.
    connect(m_LblDesc, &QWebEngineView::loadFinished, m_zoom, [this] { m_LblDesc->setZoomFactor(m_zoom->factor()); });
    m_pagePrinter = new PagePrinter(m_LblDesc);
    connect(m_pagePrinter, &PagePrinter::finished, this, [](const Failure &failure) {
        if (failure.number != 0)
            MessageBox::showFailure(failure);
    });
    m_pageMenu = new PageContextMenu(
        m_LblDesc, PageContextMenu::Hooks{[this] { return m_showingHelp || m_shown.path.isEmpty() ? QString() : m_Grd1->TextMatrix(m_Grd1->Row(), 0); },
                                         [this] { m_zoom->zoomIn(); }, [this] { m_zoom->zoomOut(); },
                                         [this] { m_zoom->reset(); }, [this] { m_pagePrinter->print(); }});
    connect(m_search, &BackgroundSearch::waitingChanged, m_searching, [this](bool waiting) {
        // Over the list's header row, wherever the list lies.
        if (waiting) {
            m_searching->setGeometry(m_Grd1->x(), m_Grd1->y(), m_Grd1->width(), Twips::toPixels(375, this));
            m_searching->raise();
        }
        m_searching->setVisible(waiting);
    });
}

FrmTamvexMain::~FrmTamvexMain()
{
    // No worker may outlive the term index it reads.
    Q_EMIT unloading();
    m_search->abandonAndWait();
}

void FrmTamvexMain::resetQueryList()
{
    m_TxtQuery->clear();
    m_TxtQuery->addItem(QString());
    m_TxtQuery->addItem(kOpenEditor);
    m_TxtQuery->addItem(kResetList);
}

void FrmTamvexMain::Form_Load()
{
    // The program folder's tmp folder; for a collection installed where the
    // reader may not write, a folder of the reader's cache.
    m_workFolder = workFolder(ProgramFolder());
    if (m_workFolder.isEmpty())
        m_workFolder = joinTail(ProgramFolder(), QStringLiteral("/tmp"));
    m_pageGuard->allowFolder(m_workFolder);
    TempPagePath = joinTail(joinTail(m_workFolder, QStringLiteral("/")), QStringLiteral("TmpVORNAX.htm"));
    m_layout = LayoutChoice::startingFor(this, 12120, 9100);
    if (m_layout == WindowLayout::Fixed) {
        setOuterGeometryTwips(0, 0, 12120, 9100);
        setWindowFlag(Qt::FramelessWindowHint, true);
    }
    if (!m_keyPreview)
        m_keyPreview = new KeyPreview(this, [this](int key, int shift) { Form_KeyDown(key, shift); });
    m_Grd1->setLeft(200);
    m_Grd1->setWidth(3520);
    m_Grd1->setColWidth(0, 3500);
    m_Grd1->setColWidth(1, 0);
    m_Grd1->setScrollBars(2);
    m_Grd1->setTextArray(0, kListHeader);
    m_TxtQuery->move(Twips::toPixels(m_Grd1->Left(), this), m_TxtQuery->y());
    m_TxtQuery->setEditText(QString());
    if (m_layout == WindowLayout::Reader)
        applyLayout(WindowLayout::Reader);
    m_pageHits->clear();
    navigate(helpPath());
    RunSearch();
}

QString FrmTamvexMain::helpPath() const
{
    return joinTail(joinTail(ProgramFolder(), QStringLiteral("/")), QStringLiteral("Help.htm"));
}

void FrmTamvexMain::Form_Unload()
{
    Q_EMIT unloading();
    if (m_layout == WindowLayout::Reader)
        LayoutChoice::keepReaderGeometry(saveGeometry());
    if (isOrdinaryFile(TempPagePath))
        QFile::remove(TempPagePath);
    if (m_concordance)
        m_concordance->Unload(); // it shows this window's rows
    m_distribution->unload();
    delete m_keyPreview;
    m_keyPreview = nullptr;
    m_search->abandonAndWait(); // what still runs reports as abandoned and changes nothing
    m_pending.reset();
    m_pendingLines.reset();
    m_index.reset(); // a build still running is cancelled
}

void FrmTamvexMain::Grd1_RowColChange()
{
    const bool secondBranch = usesSecondBranch(LastMode);
    const QString pagePath = m_Grd1->TextMatrix(m_Grd1->Row(), 1);
    // An extended query's rows: only the occurrences that take part in its
    // match on the page are marked.
    const HighlightReport report
        = m_listed.extended
        ? writeExtendedPageReport(ProgramFolder(), TempPagePath, pagePath, *m_listed.extended)
        : writeHighlightedPageReport(ProgramFolder(), TempPagePath, pagePath,
                                     displayTerms(LastMode, m_TxtQuery->currentText()), m_variants->markingTable());
    m_ct->setText(ctCaption(m_Grd1->Row()));
    if (!secondBranch) {
        if (m_Grd1->Row() != 0) {
            // A start screen that is not loaded stays so: no load just to unload.
            if (TamvexForm *start = Forms::existing(QStringLiteral("FrmIni")); start && start->isLoaded()) {
                start->Hide();
                start->Unload();
            }
        } else if (TamvexForm *start = Forms::instance(QStringLiteral("FrmIni"))) {
            start->Show();
        }
    }
    showWrittenPage(report);
}

// When the temporary page could not be written, the record's own page
// (unmarked) is shown rather than whatever the file held before; with no
// page to show at all, an empty one.
void FrmTamvexMain::showWrittenPage(const HighlightReport &report)
{
    m_showingHelp = false;
    if (report.tempPageWritten)
        m_shown = ShownRecord{TempPagePath, report.marks, report.terms};
    else
        m_shown = ShownRecord{report.pageRead ? report.recordPage : QString(), {}, {}};
    m_pageHits->setPage(m_shown.marks, m_shown.terms);
    navigate(m_shown.path);
}

void FrmTamvexMain::toggleHelp()
{
    if (m_showingHelp) {
        returnFromHelp();
        return;
    }
    m_showingHelp = true;
    m_pageHits->clear();
    navigate(helpPath());
}

// The record shown before the help page, as it was written then: the
// page is not written again.
void FrmTamvexMain::returnFromHelp()
{
    m_showingHelp = false;
    if (m_shown.path.isEmpty() && m_Grd1->Rows() <= 1)
        return; // no record was ever shown: the help page is all there is
    m_pageHits->setPage(m_shown.marks, m_shown.terms);
    navigate(m_shown.path);
}

void FrmTamvexMain::showMarkedPage(const QString &subject, const QString &pagePath, const QStringList &terms,
                                   const PageMarking &mark)
{
    // A record the list holds becomes its current row (shown with the
    // search's marks, then written again below with these).
    if (const int row = concordanceRow(*m_Grd1, m_Grd1->Row(), subject, pagePath); row > 0 && row != m_Grd1->Row())
        m_Grd1->setRow(row);
    showWrittenPage(writeHighlightedPageReport(ProgramFolder(), TempPagePath, pagePath, terms, mark));
    m_pageHits->goTo(0);
    Show();
}

void FrmTamvexMain::addPageAction(QAction *action)
{
    m_pageMenu->addAction(action);
}

void FrmTamvexMain::setCount(CountOf what)
{
    m_countOf = what;
    updateCount();
}

void FrmTamvexMain::updateCount()
{
    const int records = m_Grd1->Rows() - 1;
    QString text; // none while only the first rows are known
    if (m_countOf == CountOf::RowsSoFar)
        text = tr("%L1 records so far for «%2»: the search was stopped").arg(records).arg(m_listed.query);
    else if (m_countOf == CountOf::AllRows)
        text = m_listed.query.isEmpty() ? tr("%L1 records").arg(records)
                                        : tr("%L1 records for «%2»").arg(records).arg(m_listed.query);
    if (m_distribution && m_countOf == CountOf::AllRows)
        text += m_distribution->orderNote(); // the list ordered by hits says so
    m_count->setToolTip(text);
    m_count->setText(m_count->fontMetrics().elidedText(text, Qt::ElideRight, m_count->width() - 8));
}

void FrmTamvexMain::navigate(const QString &path)
{
    m_navigated = path;
    const QUrl url = path.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromLocalFile(path);
    m_pageGuard->willShow(url);
    m_LblDesc->load(url);
}

void FrmTamvexMain::TxtQuery_GotFocus()
{
    m_TxtQuery->lineEdit()->setSelection(0, static_cast<int>(m_TxtQuery->currentText().size()));
}

bool FrmTamvexMain::eventFilter(QObject *watched, QEvent *event)
{
    // The line edit places its cursor on focus-in itself; select after it.
    if (watched == m_TxtQuery && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &FrmTamvexMain::TxtQuery_GotFocus, Qt::QueuedConnection);
    return TamvexForm::eventFilter(watched, event);
}

void FrmTamvexMain::TxtQuery_KeyPress(int &keyAscii)
{
    if (keyAscii == 13)
        RunSearch();
}

void FrmTamvexMain::Command1_Click()
{
    const QString CommandText = m_TxtQuery->currentText();
    if (CommandText != kResetList && CommandText != kOpenEditor) {
        // As Enter in the box, and the query is recorded once its search
        // has ended (searchFinished).
        startSearch(CommandText);
    } else {
        m_TxtQuery->setEditText(QString());
    }
    if (CommandText == kOpenEditor) {
        if (TamvexForm *editor = Forms::instance(QStringLiteral("frmBrowser")))
            editor->Show();
    }
    if (CommandText == kResetList) {
        resetQueryList();
        m_TxtQuery->setEditText(QString());
    }
}

void FrmTamvexMain::Form_KeyDown(int keyCode, int shift)
{
    switch (routeKey(keyCode | (shift & (Qt::ShiftModifier | Qt::ControlModifier)))) {
    case KeyAction::FocusResultList:
        m_Grd1->SetFocus();
        break;
    case KeyAction::FocusQueryBox:
        m_search->abandon(); // a long search ends, showing nothing
        if (m_showingHelp)
            returnFromHelp();
        m_TxtQuery->setFocus(Qt::OtherFocusReason);
        break;
    case KeyAction::Help:
        toggleHelp();
        break;
    case KeyAction::ToggleLayout:
        // After the key has gone on to its control: the change of frame
        // takes the window off the screen and back, which would let the
        // key reach the window a second time.
        QMetaObject::invokeMethod(this, &FrmTamvexMain::toggleLayout, Qt::QueuedConnection);
        break;
    case KeyAction::PrintPage:
        m_pagePrinter->print();
        break;
    case KeyAction::ZoomIn:
        m_zoom->zoomIn();
        break;
    case KeyAction::ZoomOut:
        m_zoom->zoomOut();
        break;
    case KeyAction::ZoomReset:
        m_zoom->reset();
        break;
    case KeyAction::Print:
        printCurrentRow();
        break;
    case KeyAction::ToggleVariants:
        m_variants->toggle();
        break;
    case KeyAction::ToggleExtended:
        m_extended->toggle();
        break;
    case KeyAction::Concordance:
        openConcordance();
        break;
    case KeyAction::Distribution:
        m_distribution->open();
        break;
    case KeyAction::NextHit:
        m_pageHits->next();
        break;
    case KeyAction::PreviousHit:
        m_pageHits->previous();
        break;
    case KeyAction::Nothing:
    case KeyAction::NotHandled:
        break;
    }
}

void FrmTamvexMain::printCurrentRow()
{
    const Status printed = RecordPrinter::printLine(m_Grd1->TextMatrix(m_Grd1->Row(), 0));
    if (!printed.ok())
        MessageBox::showFailure(printed.failure());
}

void FrmTamvexMain::ShowRowToolTip(double x, double y)
{
    Q_UNUSED(x);
    const std::optional<int> row = toolTipRow(m_Grd1->RowHeight(1), m_Grd1->RowPos(1), y, m_Grd1->Rows());
    if (row)
        m_Grd1->setToolTipText(m_Grd1->TextMatrix(*row, 0));
}

void FrmTamvexMain::Grd1_MouseMove(int, int, double x, double y)
{
    ShowRowToolTip(x, y);
}
