// What the main window adds for a reader, on real windows: F11's reader's
// layout (framed, resizable, kept for the next start, taken by itself where
// the fixed windows would not fit the screen), the count of listed records,
// F1's help and the way back, each record's page at its top, Ctrl+P to a
// PDF with the marks, the zoom of page and list, and the page's own
// context menu.
#include "mainwindowfixture.h"

#include "frmconcordance.h"
#include "layoutchoice.h"
#include "pagecontextmenu.h"
#include "pageprinter.h"
#include "pagezoom.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QWebEngineView>

namespace {
QString pdfText(const QString &pdf)
{
    QProcess process;
    process.start(u"pdftotext"_qs, {pdf, u"-"_qs});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// How many times the PDF's page content sets the fill colour to pure red
// (the marks' <font color=red>), its streams inflated.
int redFills(const QString &pdf)
{
    QProcess process;
    process.start(u"/usr/bin/python3"_qs,
                  {u"-c"_qs,
                   u"import re,sys,zlib\n"
                   "data=open(sys.argv[1],'rb').read()\n"
                   "n=0\n"
                   "for m in re.finditer(rb'stream\\r?\\n(.*?)endstream',data,re.S):\n"
                   "    try: body=zlib.decompress(m.group(1))\n"
                   "    except Exception: body=m.group(1)\n"
                   "    n+=len(re.findall(rb'(?<![0-9.])1 0 0 rg',body))\n"
                   "print(n)\n"_qs,
                   pdf});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed().toInt();
}

bool insideOf(const QRect &outer, const QRect &inner)
{
    return outer.contains(inner.topLeft()) && outer.contains(inner.bottomRight());
}

// Every visible control of the window lies inside its client area.
bool controlsInside(const QWidget *window)
{
    for (const QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->isWindow())
            continue;
        if (!insideOf(window->rect(), child->geometry())) {
            qWarning() << child->objectName() << child->geometry() << "outside" << window->rect();
            return false;
        }
    }
    return true;
}

int scrollTop(FrmTamvexMain *main)
{
    return MainWindowFixture::evaluate(main, u"Math.round(window.scrollY)"_qs).toInt();
}
}

class TestReaderWindow : public QObject {
    Q_OBJECT
public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    void init();
    void cleanup();
    void bothWindowsLieOnTheScreen();
    void f11GivesAFramedResizableWindowKeptForTheNextStart();
    void countFollowsTheListedSearch();
    void f1ShowsHelpAndReturns_data();
    void f1ShowsHelpAndReturns();
    void eachNewRecordOpensAtItsTop();
    void ctrlPWritesThePageWithItsMarksToPdf();
    void ctrlPOpensAPreviewOfThePage();
    void zoomGrowsPageAndListAndIsKept();
    void contextMenuHoldsTheReadersEntriesOnly();

private:
    void press(int key, Qt::KeyboardModifiers modifiers = {});
    void restart();

    std::unique_ptr<MainWindowFixture> m_fixture;
    FrmTamvexMain *m_main = nullptr;
};

void TestReaderWindow::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    // The window's key preview sees the keys of the active window.
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    m_main->Grd1()->SetFocus();
}

void TestReaderWindow::cleanup()
{
    PagePrinter::setPdfOutput(QString());
    m_fixture.reset();
    m_main = nullptr;
}

// A key as the reader presses it, in the control that has the focus.
void TestReaderWindow::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == m_main ? focus : m_main->Grd1(), Qt::Key(key), modifiers);
}

// Closes the main window and opens it again from a new start screen, as a
// new start of the program does (the kept settings stay).
void TestReaderWindow::restart()
{
    m_main->close();
    QTRY_VERIFY(!Forms::isLoaded(u"FrmTamvexMain"_qs));
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    m_main->Grd1()->SetFocus();
}

// Run twice by ctest: on a 1440 x 900 screen, and on the same screen at a
// scale factor of 2 (720 x 450 logical pixels), where the fixed windows
// would not fit and both start in the reader's layout.
void TestReaderWindow::bothWindowsLieOnTheScreen()
{
    const QRect available = m_main->screen()->availableGeometry();
    const bool fixedFits = available.width() >= 808 && available.height() >= 607;
    QCOMPARE(m_main->layout(), fixedFits ? WindowLayout::Fixed : WindowLayout::Reader);
    QVERIFY2(insideOf(available, m_main->frameGeometry()), qPrintable(u"%1 on %2"_qs.arg(
        QString::number(m_main->frameGeometry().width()), QString::number(available.width()))));
    QVERIFY(controlsInside(m_main));

    // The concordance window (F9) of a search.
    m_main->TxtQuery()->setEditText(u"桂枝"_qs);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(m_main));
    press(Qt::Key_F9);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(m_main));
    auto *concordance = m_main->findChild<FrmConcordance *>();
    QVERIFY(concordance && concordance->isVisible());
    QVERIFY(insideOf(available, concordance->frameGeometry()));
    concordance->Unload();

    // The start screen, shown again from the header row.
    m_main->Grd1()->setRow(0);
    auto *start = Forms::instance<FrmIni>(u"FrmIni"_qs);
    QVERIFY(start && start->isVisible());
    QCOMPARE(start->layout(), fixedFits ? WindowLayout::Fixed : WindowLayout::Reader);
    QVERIFY(insideOf(available, start->frameGeometry()));
    QVERIFY(controlsInside(start));
    // Its search button still opens the main window.
    start->cmdQuery->click();
    QVERIFY(m_main->isVisible());
}

void TestReaderWindow::f11GivesAFramedResizableWindowKeptForTheNextStart()
{
    QCOMPARE(m_main->layout(), WindowLayout::Fixed);
    QVERIFY(m_main->windowFlags() & Qt::FramelessWindowHint);
    const int fixedPage = m_main->LblDesc()->width();
    const int fixedList = m_main->Grd1()->width();

    press(Qt::Key_F11);
    QTRY_COMPARE(m_main->layout(), WindowLayout::Reader);
    QVERIFY(m_main->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QVERIFY(!(m_main->windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(m_main->minimumSize().width() < m_main->maximumSize().width()); // resizable
    // Under a window manager (xcb), a title bar and a border around it.
    if (QGuiApplication::platformName() == u"xcb"_qs)
        QTRY_VERIFY(m_main->frameGeometry().height() > m_main->geometry().height());
    QVERIFY(insideOf(m_main->screen()->availableGeometry(), m_main->frameGeometry()));
    // A larger window: the page takes the most of it, the list some.
    m_main->resize(1400, 860);
    QTRY_COMPARE(m_main->size(), QSize(1400, 860));
    QVERIFY(m_main->LblDesc()->width() > fixedPage + 300);
    QVERIFY(m_main->Grd1()->width() >= fixedList);
    QVERIFY(m_main->Grd1()->height() > 500);
    QVERIFY(m_main->Grd1()->ColWidth(0) > 3500);
    QVERIFY(controlsInside(m_main));
    // Keys still act (the offscreen platform forgets the active window on a
    // resize: it is made active again).
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    press(Qt::Key_Escape);
    QTRY_VERIFY(m_main->TxtQuery()->hasFocus());

    // The choice outlives the window, and F11 takes it back.
    restart();
    QCOMPARE(m_main->layout(), WindowLayout::Reader);
    QVERIFY(!(m_main->windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(m_main->LblDesc()->width() > fixedPage);
    press(Qt::Key_F11);
    QTRY_COMPARE(m_main->layout(), WindowLayout::Fixed);
    QVERIFY(m_main->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(m_main->LblDesc()->width(), fixedPage);
    QCOMPARE(m_main->Grd1()->ColWidth(0), 3500);
    restart();
    QCOMPARE(m_main->layout(), WindowLayout::Fixed);
    QCOMPARE(m_main->pos(), QPoint(0, 0));
}

void TestReaderWindow::countFollowsTheListedSearch()
{
    QLabel *count = m_main->recordCount();
    QVERIFY(count->isVisible());
    const int all = m_main->Grd1()->Rows() - 1;
    QVERIFY(count->text().contains(QString::number(all)));
    // It lies below the list, over no control of the fixed layout.
    QVERIFY(count->geometry().top() >= m_main->Grd1()->geometry().bottom());
    QVERIFY(count->geometry().top() >= m_main->LblDesc()->geometry().bottom());

    m_main->TxtQuery()->setEditText(u"發熱 頭痛"_qs);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(m_main));
    QCOMPARE(m_main->Grd1()->Rows(), 7);
    QVERIFY2(count->text().contains(u"6"_qs), qPrintable(count->text()));
    QVERIFY(count->toolTip().contains(u"發熱 頭痛"_qs));
    QCOMPARE(m_main->listedSearch().query, u"發熱 頭痛"_qs);
    // Typing in the box changes nothing; a search that finds nothing neither.
    const QString shown = count->text();
    m_main->TxtQuery()->setEditText(u"麻黃湯麻黃湯"_qs);
    QCOMPARE(count->text(), shown);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(m_main));
    QCOMPARE(m_fixture->messages.size(), 1);
    QCOMPARE(count->text(), shown);
    QCOMPARE(m_main->listedSearch().query, u"發熱 頭痛"_qs);
    // In the reader's layout it runs along the bottom.
    press(Qt::Key_F11);
    QTRY_COMPARE(m_main->layout(), WindowLayout::Reader);
    QVERIFY(count->isVisible());
    QCOMPARE(count->text(), count->toolTip()); // room for the whole text
    QVERIFY(count->geometry().bottom() <= m_main->height());
}

void TestReaderWindow::f1ShowsHelpAndReturns_data()
{
    QTest::addColumn<int>("back");
    QTest::newRow("F1 again") << int(Qt::Key_F1);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void TestReaderWindow::f1ShowsHelpAndReturns()
{
    QFETCH(int, back);
    m_main->TxtQuery()->setEditText(u"桂枝"_qs);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(m_main));
    m_main->Grd1()->setRow(2);
    const QString record = m_main->navigatedPath();
    QVERIFY(MainWindowFixture::waitForPage(m_main));

    press(Qt::Key_F1);
    QVERIFY(m_main->isShowingHelp());
    QVERIFY(m_main->navigatedPath().endsWith(u"/Help.htm"_qs));
    QVERIFY(MainWindowFixture::waitForPage(m_main));
    const QString help = MainWindowFixture::evaluate(m_main, u"document.body.innerText"_qs).toString();
    for (const QString &key : {u"F1"_qs, u"F3"_qs, u"F7"_qs, u"F8"_qs, u"F9"_qs, u"F11"_qs, u"Ctrl"_qs})
        QVERIFY2(help.contains(key), qPrintable(key));
    QCOMPARE(m_main->Grd1()->Row(), 2);

    press(back);
    QVERIFY(!m_main->isShowingHelp());
    QCOMPARE(m_main->navigatedPath(), record);
    QVERIFY(MainWindowFixture::waitForPage(m_main));
    QVERIFY(MainWindowFixture::evaluate(m_main, u"document.querySelectorAll('font[color=red]').length"_qs).toInt() > 0);
    if (back == Qt::Key_Escape)
        QTRY_VERIFY(m_main->TxtQuery()->hasFocus()); // Escape still does what it always did
}

void TestReaderWindow::eachNewRecordOpensAtItsTop()
{
    // Pages long enough to scroll: the largest zoom makes any page so.
    for (int i = 0; i < 6; ++i)
        m_main->zoom()->zoomIn();
    m_main->Grd1()->SetFocus();
    m_main->Grd1()->setRow(1);
    QVERIFY(MainWindowFixture::waitForPage(m_main));
    MainWindowFixture::evaluate(m_main, u"window.scrollTo(0, document.body.scrollHeight)"_qs);
    QTRY_VERIFY(scrollTop(m_main) > 0);

    for (int row : {2, 1}) {
        m_main->Grd1()->setRow(row);
        QVERIFY(MainWindowFixture::waitForPage(m_main));
        QTest::qWait(300); // a restored scroll position would come after the load
        QCOMPARE(scrollTop(m_main), 0);
        MainWindowFixture::evaluate(m_main, u"window.scrollTo(0, document.body.scrollHeight)"_qs);
        QTRY_VERIFY(scrollTop(m_main) > 0);
    }
}

void TestReaderWindow::ctrlPWritesThePageWithItsMarksToPdf()
{
    m_main->TxtQuery()->setEditText(u"發熱 頭痛"_qs);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(m_main));
    QVERIFY(MainWindowFixture::waitForPage(m_main));
    const int marks = MainWindowFixture::evaluate(m_main, u"document.querySelectorAll('font[color=red]').length"_qs).toInt();
    QVERIFY(marks > 0);

    QTemporaryDir dir;
    const QString pdf = dir.path() + u"/page.pdf"_qs;
    PagePrinter::setPdfOutput(pdf);
    QSignalSpy printed(m_main->pagePrinter(), &PagePrinter::finished);
    press(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(printed.wait(30000));
    QCOMPARE(printed.first().first().value<Failure>().number, 0);
    const QString text = pdfText(pdf);
    QVERIFY2(text.contains(m_main->Grd1()->TextMatrix(1, 0)), qPrintable(text.left(400)));
    QVERIFY(text.contains(u"發熱"_qs) && text.contains(u"頭痛"_qs));
    QVERIFY2(redFills(pdf) > 0, "the marks are printed red");
    QVERIFY(m_fixture->messages.isEmpty());

    // A file that cannot be written is said so.
    printed.clear();
    PagePrinter::setPdfOutput(dir.path() + u"/no/such/folder/page.pdf"_qs);
    press(Qt::Key_P, Qt::ControlModifier);
    QVERIFY(printed.wait(30000));
    QCOMPARE(m_fixture->messages.size(), 1);
}

void TestReaderWindow::ctrlPOpensAPreviewOfThePage()
{
    m_main->TxtQuery()->setEditText(u"發熱 頭痛"_qs);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(m_main));
    QVERIFY(MainWindowFixture::waitForPage(m_main));

    // The key opens the platform's preview dialog once the page's PDF is made.
    press(Qt::Key_P, Qt::ControlModifier);
    QPrintPreviewDialog *dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = m_main->findChild<QPrintPreviewDialog *>()) != nullptr, 30000);
    QVERIFY(m_main->pagePrinter()->preparedPages() >= 1);
    dialog->close();

    // What the preview draws: one picture page for each page of the PDF.
    QPrinter screen(QPrinter::ScreenResolution);
    QPrintPreviewWidget preview(&screen);
    connect(&preview, &QPrintPreviewWidget::paintRequested, m_main->pagePrinter(), &PagePrinter::paintOn);
    QSignalSpy printed(m_main->pagePrinter(), &PagePrinter::finished);
    preview.updatePreview();
    QCOMPARE(preview.pageCount(), m_main->pagePrinter()->preparedPages());
    QCOMPARE(printed.size(), 1);
    QCOMPARE(printed.first().first().value<Failure>().number, 0);
    // The dialog's "print to file": the PDF itself, its text kept.
    QTemporaryDir dir;
    QPrinter file;
    file.setOutputFormat(QPrinter::PdfFormat);
    file.setOutputFileName(dir.path() + u"/preview.pdf"_qs);
    m_main->pagePrinter()->paintOn(&file);
    QVERIFY(pdfText(file.outputFileName()).contains(m_main->Grd1()->TextMatrix(1, 0)));
    QVERIFY(m_fixture->messages.isEmpty());
}

void TestReaderWindow::zoomGrowsPageAndListAndIsKept()
{
    const int rowHeight = m_main->Grd1()->RowHeight(1);
    press(Qt::Key_Equal, Qt::ControlModifier);
    press(Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(m_main->zoom()->factor(), 1.25);
    QTRY_COMPARE(m_main->LblDesc()->zoomFactor(), 1.25);
    QVERIFY(m_main->Grd1()->RowHeight(1) > rowHeight);
    // Ctrl+wheel over the page steps too, and the browser does not zoom on its own.
    QWidget *surface = m_main->LblDesc()->focusProxy() ? m_main->LblDesc()->focusProxy() : m_main->LblDesc();
    QWheelEvent wheel(QPointF(50, 50), surface->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(surface, &wheel);
    QCOMPARE(m_main->zoom()->factor(), 1.1);
    // Kept for the next start, page loads included.
    restart();
    QCOMPARE(m_main->zoom()->factor(), 1.1);
    QVERIFY(MainWindowFixture::waitForPage(m_main));
    QTRY_COMPARE(m_main->LblDesc()->zoomFactor(), 1.1);
    press(Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(m_main->zoom()->factor(), 1.0);
    QCOMPARE(m_main->Grd1()->RowHeight(1), rowHeight);
    press(Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(m_main->zoom()->factor(), 0.9);
    // The bare keys do nothing of the kind.
    press(Qt::Key_0);
    QCOMPARE(m_main->zoom()->factor(), 0.9);
}

void TestReaderWindow::contextMenuHoldsTheReadersEntriesOnly()
{
    QAction added(u"匯入書籍…"_qs);
    m_main->addPageAction(&added);
    std::unique_ptr<QMenu> menu(m_main->pageMenu()->makeMenu(m_main));
    QStringList texts;
    for (const QAction *action : menu->actions())
        if (!action->isSeparator())
            texts << action->text();
    // The reader's language: the test runs without translation, so the
    // program's source texts, which the translations name.
    QCOMPARE(texts, (QStringList{u"Copy"_qs, u"Copy with source"_qs, u"Select all"_qs, u"Zoom in"_qs, u"Zoom out"_qs,
                                 u"Actual size"_qs, u"Print…"_qs, u"匯入書籍…"_qs}));
    for (const QWebEnginePage::WebAction browser : {QWebEnginePage::Back, QWebEnginePage::Forward,
                                                    QWebEnginePage::Reload, QWebEnginePage::ViewSource,
                                                    QWebEnginePage::SavePage, QWebEnginePage::InspectElement})
        QVERIFY(!menu->actions().contains(m_main->LblDesc()->pageAction(browser)));
    QCOMPARE(m_main->LblDesc()->contextMenuPolicy(), Qt::CustomContextMenu);
}

QTEST_MAIN(TestReaderWindow)
#include "test_readerwindow.moc"
