/*
 * Opens the main window through a MainWindowFixture on a prepared folder and checks what it shows
 * after start-up, after a search, after row changes and on close. The fixture records each message
 * box in its messages list. Each case builds its own fixture, so nothing carries over between
 * cases. The web view loads asynchronously, so page text is read back by running script only after
 * waitForPage. Comparing navigatedPath with the temporary page path tells whether a marked copy or
 * the record's own file is shown.
 */
#include "mainwindowfixture.h"

#include "filetests.h"

#include <QFile>
#include <QScopeGuard>
#include <QLabel>
#include <QLineEdit>

#include "twips.h"

class TestMainWindow : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the application, and the shared-context
    // attribute must be set before the application object exists for the web view to work.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    void startScreenOpensMainWindowOnFirstRecord();
    void searchMarksTermsInTheShownPage();
    void emptyCollectionShowsHelpAndOneMessage();
    void layoutAfterLoad();
    void headerRowShowsStartScreenAgain();
    void closingDeletesTheTemporaryPage();
    void unwritableProgramFolderShowsTheRecordsOwnPage();
};

void TestMainWindow::startScreenOpensMainWindowOnFirstRecord()
{
    MainWindowFixture fixture;
    FrmTamvexMain *main = fixture.openMainWindow();
    QVERIFY(main);
    QVERIFY(main->isVisible());
    // Opening on a record unloads the start form; the header-row case shows it coming back for row
    // 0.
    QVERIFY(!Forms::isLoaded(u"FrmIni"_qs));
    QCOMPARE(main->ct()->text(), u"第1筆"_qs);
    QCOMPARE(FrmTamvexMainTesting::LastMode(main), u"mod1"_qs);
    QCOMPARE(main->Grd1()->Row(), 1);
    // Unlike the empty-collection case, this header text starts with a blank.
    QCOMPARE(main->Grd1()->TextMatrix(0, 0), u" 內容標題 或 查詢結果"_qs);
    QVERIFY(fixture.messages.isEmpty());
    QCOMPARE(main->navigatedPath(), FrmTamvexMainTesting::TempPagePath(main));
    QVERIFY(MainWindowFixture::waitForPage(main));
    // The newest record comes first; its page is shown unmarked.
    const QString firstTitle = main->Grd1()->TextMatrix(1, 0);
    QVERIFY(MainWindowFixture::evaluate(main, u"document.body.innerText"_qs).toString().contains(firstTitle));
    // No query has run yet, so the page carries no red marks.
    QCOMPARE(MainWindowFixture::evaluate(main, u"document.querySelectorAll('font[color=red]').length"_qs).toInt(), 0);
}

void TestMainWindow::searchMarksTermsInTheShownPage()
{
    MainWindowFixture fixture;
    FrmTamvexMain *main = fixture.openMainWindow();
    QVERIFY(MainWindowFixture::waitForPage(main));
    // The surrounding blanks are dropped, but the single blank between the two terms stays.
    main->TxtQuery()->setEditText(u"  發熱 頭痛 "_qs);
    QTest::keyClick(main->TxtQuery(), Qt::Key_Return);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(main));
    QCOMPARE(main->TxtQuery()->currentText(), u"發熱 頭痛"_qs);
    QCOMPARE(FrmTamvexMainTesting::LastMode(main), u"mod3a"_qs);
    // Rows includes the header row, so 7 rows means 6 records plus the header.
    QCOMPARE(main->Grd1()->Rows(), 7); // six records hold both terms
    QVERIFY(MainWindowFixture::waitForPage(main));
    const int marks = MainWindowFixture::evaluate(main, u"document.querySelectorAll('font[color=red]').length"_qs).toInt();
    // There must be at least one mark per term; on failure the actual count is printed.
    QVERIFY2(marks >= 2, qPrintable(QString::number(marks)));
    const QString marked = MainWindowFixture::evaluate(main,
        u"Array.from(document.querySelectorAll('font[color=red]')).map(e => e.textContent).join('|')"_qs).toString();
    QVERIFY(marked.contains(u"發熱"_qs));
    QVERIFY(marked.contains(u"頭痛"_qs));

    // Moving to another row shows that record's page, the label follows.
    main->Grd1()->setRow(3);
    // setRow alone updates the label, which shows the row number.
    QCOMPARE(main->ct()->text(), u"第3筆"_qs);
    QVERIFY(MainWindowFixture::waitForPage(main));
    QVERIFY(MainWindowFixture::evaluate(main, u"document.body.innerText"_qs).toString()
                .contains(main->Grd1()->TextMatrix(3, 0)));
}

void TestMainWindow::emptyCollectionShowsHelpAndOneMessage()
{
    // Constructed with true, the fixture gives the empty collection this case is named for:
    // exactly one message, the help page and the start form follow.
    MainWindowFixture fixture(true);
    FrmTamvexMain *main = fixture.openMainWindow();
    QVERIFY(main);
    QCOMPARE(fixture.messages.size(), 1);
    QCOMPARE(fixture.messages.first().prompt, u" 全文檢索搜尋\u3000[  ]\u3000資料不存在"_qs);
    QCOMPARE(fixture.messages.first().caption, u"Tamvex"_qs);
    QCOMPARE(main->ct()->text(), u"第100000筆"_qs);
    QCOMPARE(main->Grd1()->TextMatrix(0, 0), u"內容標題 或 查詢結果"_qs);
    QVERIFY(Forms::isLoaded(u"FrmIni"_qs));
    // With no record to show, the window loads the help page instead of the temporary page.
    QVERIFY(main->navigatedPath().endsWith(u"/Help.htm"_qs));
    QVERIFY(MainWindowFixture::waitForPage(main));
    QVERIFY(!MainWindowFixture::evaluate(main, u"document.body.innerText"_qs).toString().isEmpty());
}

void TestMainWindow::layoutAfterLoad()
{
    MainWindowFixture fixture;
    FrmTamvexMain *main = fixture.openMainWindow();
    QCOMPARE(main->pos(), QPoint(0, 0));
    QVERIFY(main->windowFlags() & Qt::FramelessWindowHint);
    // Left is in twips and the window snaps it to whole pixels, so any value within one pixel's
    // worth passes. For example, at 15 twips per pixel, anything between 185 and 215 passes.
    QVERIFY(qAbs(main->Grd1()->Left() - 200.0) < Twips::perPixel()); // whole pixels
    QCOMPARE(main->TxtQuery()->x(), main->Grd1()->x());
    QVERIFY(main->Grd1()->x() + main->Grd1()->width() < main->LblDesc()->x());
    // Column 1 holds the name of the record's page file, which is later passed to recordPagePath;
    // its width is zero, so it stays hidden.
    QCOMPARE(main->Grd1()->ColWidth(1), 0);
    QCOMPARE(main->windowTitle(), u"Tamvex-目錄瀏覽 & 關鍵字搜尋"_qs);
    QCOMPARE(FrmTamvexMainTesting::TempPagePath(main), fixture.folder() + u"/tmp/TmpVORNAX.htm"_qs);
    // Before any query, the box holds only its three fixed entries.
    QCOMPARE(main->TxtQuery()->count(), 3);
}

void TestMainWindow::headerRowShowsStartScreenAgain()
{
    MainWindowFixture fixture;
    FrmTamvexMain *main = fixture.openMainWindow();
    // Row 0 is the header row: selecting it brings back the start form, and moving to a record row
    // unloads the form again.
    main->Grd1()->setRow(0);
    QCOMPARE(main->ct()->text(), u"第0筆"_qs);
    QVERIFY(Forms::isLoaded(u"FrmIni"_qs));
    QVERIFY(Forms::existing(u"FrmIni"_qs)->isVisible());
    main->Grd1()->setRow(2);
    QVERIFY(!Forms::isLoaded(u"FrmIni"_qs));
}

void TestMainWindow::closingDeletesTheTemporaryPage()
{
    MainWindowFixture fixture;
    FrmTamvexMain *main = fixture.openMainWindow();
    const QString temp = FrmTamvexMainTesting::TempPagePath(main);
    // The temporary page exists while the window is open. Closing removes the file but keeps the
    // tmp folder.
    QVERIFY(isOrdinaryFile(temp));
    main->close();
    QVERIFY(!QFile::exists(temp));
    QVERIFY(isFolder(fixture.folder() + u"/tmp"_qs));
}

void TestMainWindow::unwritableProgramFolderShowsTheRecordsOwnPage()
{
    MainWindowFixture fixture;
    // A file named tmp stands where the folder must go, and a file where
    // the reader's cache folder must go: no temporary page can be written,
    // even by root.
    QFile blocker(fixture.folder() + u"/tmp"_qs);
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // qgetenv returns an empty array for an unset variable, so the guard below unsets it in that
    // case. A variable that was set to an empty value also comes back unset.
    const QByteArray cacheHome = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(blocker.fileName()));
    const auto restore = qScopeGuard([&] {
        if (cacheHome.isEmpty())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", cacheHome);
    });
    // The window is opened only after the environment change, so it sees the blocked cache folder.
    FrmTamvexMain *main = fixture.openMainWindow();
    const QString page = main->Grd1()->TextMatrix(1, 1);
    QVERIFY(main->navigatedPath() != FrmTamvexMainTesting::TempPagePath(main));
    // The window falls back to the record's own file, named in column 1 of its row.
    QCOMPARE(main->navigatedPath(), recordPagePath(fixture.folder(), page));
    QVERIFY(MainWindowFixture::waitForPage(main));
    QVERIFY(MainWindowFixture::evaluate(main, u"document.body.innerText"_qs).toString().contains(main->Grd1()->TextMatrix(1, 0)));

    // With the record's page gone as well, an empty page: never an old one.
    QVERIFY(QFile::remove(recordPagePath(fixture.folder(), main->Grd1()->TextMatrix(2, 1))));
    main->Grd1()->setRow(2);
    QCOMPARE(main->ct()->text(), u"第2筆"_qs);
    // An empty navigatedPath means nothing was loaded, so the view cannot keep showing the
    // previous record's page.
    QVERIFY(main->navigatedPath().isEmpty());
}

// QTEST_MAIN creates the application and runs each private slot as a case. The moc include
// supplies the Q_OBJECT code for a class defined in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
