// FrmTamvexMain::RunSearch on a real window and a real jst.mdb: what the
// list, LastMode and the record display show after each kind of ending.

#include "bulkdatabase.h"
#include "frmtamvexmain.h"
#include "frmtamvexmaintesting.h"
#include "messagebox.h"
#include "modtamvex.h"
#include "programfolder.h"
#include "resultgrid.h"
#include "testdatabase.h"
#include "twips.h"

#include <QComboBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Each message the window gives, as recorded by the observer set in init; search() counts these to
// tell a run that said nothing from one that said something.
struct Message {
    QString prompt;
    QString caption;
};

// The header the load step writes before any search; it differs from SearchCaption only by the
// leading space, so an exact comparison of cell (0, 0) tells whether a search has rewritten the
// header.
const QString LoadCaption = QStringLiteral(u"內容標題 或 查詢結果");
const QString SearchCaption = QStringLiteral(u" 內容標題 或 查詢結果");

// How a search ended, as the reader can tell.
enum class Ending { Rows, NoRows, Failed };

// One entry for each record display: who made the call, and the LastMode and current cell at that
// moment.
struct SeenDisplay {
    bool direct = false; // called by the search run, not by RowColChange
    QString lastMode;
    int row = 0;
    int col = 0;
};

// The main window, recording every record display: whether the list's own
// event or the search run called it, and the LastMode and current cell it
// saw.
class WatchedMain : public FrmTamvexMain {
public:
    // The entry is appended before the base display runs, so it holds the state the display was
    // called with.
    void Grd1_RowColChange() override
    {
        // sender() is the list when its RowColChange signal made the call.
        displays.append({sender() == nullptr, FrmTamvexMainTesting::LastMode(this), Grd1()->Row(), Grd1()->Col()});
        // The base display still runs, so the tests watch the window's real behaviour and only add
        // the record.
        FrmTamvexMain::Grd1_RowColChange();
    }

    // Grows across a whole test; tests clear it after their setup search so only later displays
    // are checked.
    QList<SeenDisplay> displays;
};
}

// Each test gets a new WatchedMain from init, while the test database and the settings folder in
// m_dir last for the whole run.
class TestSearchRun : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the application, which is when this attribute
    // has to be set.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void rowsFillTheListAndDisplayLast_data();
    void rowsFillTheListAndDisplayLast();
    void noRowsLeavesThePreviousResult_data();
    void noRowsLeavesThePreviousResult();
    void emptyTableAtStartUpKeepsTheLoadCaption();
    void failureIsReportedOnceAndChangesNothing_data();
    void failureIsReportedOnceAndChangesNothing();
    void focusGoesToTheListUnlessAListAllRunsHidden_data();
    void focusGoesToTheListUnlessAListAllRunsHidden();
    void searchesKeepThePagePathHidden();
    void listAllOfManyRecordsEndsAtTheTop();
    void hugeTitleIsCutForDisplayOnly();

private:
    Ending search(const QString &box, const QString &folder = QString());
    void loadLikeTheWindow();
    QString lastMode() const { return FrmTamvexMainTesting::LastMode(m_main.get()); }

    QTemporaryDir m_dir;
    std::unique_ptr<WatchedMain> m_main;
    QList<Message> m_messages;
};

void TestSearchRun::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Written once for every test; the expected counts and titles below come from these records,
    // for example 7 for a list of all.
    QVERIFY(writeTestDatabase(m_dir.path(), standardRecords()));
    // The switches the window remembers start off, whatever a reader left.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    // The record display writes its page below the program folder.
    setProgramFolderOverride(m_dir.path());
}

void TestSearchRun::cleanupTestCase()
{
    // Both globals point into m_dir, which is removed with this object, so they are reset here.
    setProgramFolderOverride(QString());
    modTamvex::ConnectionString.clear();
}

void TestSearchRun::init()
{
    m_messages.clear();
    // Every message is appended rather than counted, so tests can check both the prompt and the
    // caption.
    MessageBox::setObserver([this](const QString &prompt, const QString &caption) {
        m_messages.append({prompt, caption});
    });
    // A new window for each test, so displays, LastMode and the list start empty.
    m_main = std::make_unique<WatchedMain>();
    loadLikeTheWindow();
}

void TestSearchRun::cleanup()
{
    // The window goes while the observer is still set, and the observer is cleared after it.
    m_main.reset();
    MessageBox::setObserver({});
}

// What the window's load step does to its list before the first search; the
// load step itself is left out, since it runs a search of its own.
void TestSearchRun::loadLikeTheWindow()
{
    ResultGrid &grid = *m_main->Grd1();
    // 3500 is in twips; searchesKeepThePagePathHidden checks this width through Twips::toPixels,
    // and width 0 hides the page path column.
    grid.setColWidth(0, 3500);
    grid.setColWidth(1, 0);
    grid.setScrollBars(2);
    grid.setTextArray(0, LoadCaption);
    // The record display writes its page into the test folder instead of the program's.
    FrmTamvexMainTesting::TempPagePath(m_main.get()) = m_dir.path() + u"/tmp/TmpVORNAX.htm"_qs;
}

Ending TestSearchRun::search(const QString &box, const QString &folder)
{
    // The connection string is set on every call, so one search can point at another folder and
    // the next goes back to m_dir.
    modTamvex::ConnectionString = modTamvex::makeConnectionString(folder.isEmpty() ? m_dir.path() : folder);
    m_main->TxtQuery()->setEditText(box);
    const qsizetype shown = m_messages.size();
    const bool ok = m_main->RunSearch();
    FrmTamvexMainTesting::waitForSearch(m_main.get());
    // Failure is checked first because a failed run also gives a message; only after that does a
    // new message mean that nothing was found.
    if (!ok || FrmTamvexMainTesting::lastEnd(m_main.get()) == SearchEnd::Failed)
        return Ending::Failed;
    return m_messages.size() > shown ? Ending::NoRows : Ending::Rows;
}

void TestSearchRun::rowsFillTheListAndDisplayLast_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QStringList>("titles"); // empty: only the count is known
    QTest::addColumn<int>("count");

    // An empty box lists every record in mode mod1; the titles are not checked, so only the count
    // of 7 is compared.
    QTest::newRow("list all") << QString() << u"mod1"_qs << QStringList() << 7;
    QTest::newRow("all terms") << u"發熱"_qs << u"mod3a"_qs << QStringList{u"溫病 發熱"_qs, u"傷寒論 發熱"_qs} << 2;
    // The minus prefix selects mode mod3 here, and one record matches.
    QTest::newRow("all terms with minus") << u"-發熱 頭痛"_qs << u"mod3"_qs << QStringList{u"傷寒論 發熱"_qs} << 1;
    QTest::newRow("any term") << u"+惡風 渴"_qs << u"mod4"_qs << QStringList() << 2;
}

void TestSearchRun::rowsFillTheListAndDisplayLast()
{
    QFETCH(QString, box);
    QFETCH(QString, mode);
    QFETCH(QStringList, titles);
    QFETCH(int, count);
    // With no LastMode, the displays the list raises before the run sets its mode see an empty
    // string, as the loop at the end expects.
    FrmTamvexMainTesting::setLastMode(m_main.get(), std::nullopt); // as before any search

    QCOMPARE(search(box), Ending::Rows);
    const ResultGrid &grid = *m_main->Grd1();
    QVERIFY(m_messages.isEmpty());
    // Row 0 is the header, so 7 records give 8 rows.
    QCOMPARE(grid.Rows(), count + 1);
    for (int i = 0; i < titles.size(); ++i)
        QCOMPARE(grid.TextMatrix(i + 1, 0), titles[i]);
    QCOMPARE(grid.TextMatrix(0, 0), SearchCaption);
    QCOMPARE(grid.TextMatrix(0, 1), u"位置"_qs);
    QCOMPARE(grid.Row(), 1);
    // The cursor ends on the first record, in column 1, the hidden path column.
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(lastMode(), mode);

    // The run's own display comes last and sees the new mode; the ones the
    // list raised on the way saw the old one.
    QVERIFY(!m_main->displays.isEmpty());
    // The run's own display is taken off first, so the loop checks only the displays the list
    // raised earlier.
    const SeenDisplay last = m_main->displays.takeLast();
    QVERIFY(last.direct);
    QCOMPARE(last.lastMode, mode);
    QCOMPARE(last.row, 1);
    QCOMPARE(last.col, 1);
    for (const SeenDisplay &earlier : std::as_const(m_main->displays)) {
        QVERIFY(!earlier.direct);
        QCOMPARE(earlier.lastMode, QString());
    }
}

void TestSearchRun::noRowsLeavesThePreviousResult_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");

    // The prompt shows the terms without their prefix; a lone "+" leaves nothing between the
    // brackets but the two spaces.
    QTest::newRow("plus alone") << u"+"_qs << u" 全文檢索搜尋\u3000[  ]\u3000資料不存在"_qs;
    QTest::newRow("apostrophe shown escaped") << u"it's"_qs << u" 全文檢索搜尋\u3000[ it'&chr(39)&'s ]\u3000資料不存在"_qs;
    QTest::newRow("prefix not shown") << u"-咳嗽 發熱"_qs << u" 全文檢索搜尋\u3000[ 咳嗽 發熱 ]\u3000資料不存在"_qs;
}

void TestSearchRun::noRowsLeavesThePreviousResult()
{
    QFETCH(QString, box);
    // An any-term search with three hits (4 rows, mode mod4); row 2 is chosen and displays
    // cleared, so what follows shows only the effect of the empty search.
    QCOMPARE(search(u"+發熱 頭痛"_qs), Ending::Rows);
    ResultGrid &grid = *m_main->Grd1();
    QVERIFY(grid.setRow(2));
    const QStringList before{grid.TextMatrix(1, 0), grid.TextMatrix(2, 0), grid.TextMatrix(3, 0)};
    m_main->displays.clear();

    QCOMPARE(search(box), Ending::NoRows);
    QCOMPARE(m_messages.size(), 1);
    QTEST(m_messages[0].prompt, "message");
    QCOMPARE(m_messages[0].caption, productLabel());
    // The three records, the selected row and the mode are all as before, and no display ran.
    QCOMPARE(grid.Rows(), 4);
    QCOMPARE((QStringList{grid.TextMatrix(1, 0), grid.TextMatrix(2, 0), grid.TextMatrix(3, 0)}), before);
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(lastMode(), u"mod4"_qs);
    QVERIFY(m_main->displays.isEmpty());
}

void TestSearchRun::emptyTableAtStartUpKeepsTheLoadCaption()
{
    QTemporaryDir empty;
    // A database with no records: listing all finds nothing on a list that no search has filled
    // yet.
    QVERIFY(writeTestDatabase(empty.path(), {}));
    QCOMPARE(search(QString(), empty.path()), Ending::NoRows);
    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages[0].prompt, u" 全文檢索搜尋\u3000[  ]\u3000資料不存在"_qs);
    QCOMPARE(m_main->Grd1()->TextMatrix(0, 0), LoadCaption);
    // The header and the single row the list holds before its first search stay as they are.
    QCOMPARE(m_main->Grd1()->Rows(), 2);
    QVERIFY(lastMode().isEmpty());
    QVERIFY(m_main->displays.isEmpty());
}

void TestSearchRun::failureIsReportedOnceAndChangesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("missingDatabase");
    QTest::addColumn<int>("number");

    // The missing database uses a fresh empty temporary folder; the other rows fail on their
    // pattern instead.
    QTest::newRow("missing database") << QString() << true << FailureNumber::DatabaseOpen;
    QTest::newRow("unclosed bracket") << u"[發熱"_qs << false << FailureNumber::InvalidPattern;
    QTest::newRow("unclosed bracket among any terms") << u"+發熱 [x"_qs << false << FailureNumber::InvalidPattern;
}

void TestSearchRun::failureIsReportedOnceAndChangesNothing()
{
    QFETCH(QString, box);
    QFETCH(bool, missingDatabase);
    QFETCH(int, number);
    // Two hits in mode mod3a; row 2 is "傷寒論 發熱", which the failed search must leave selected.
    QCOMPARE(search(u"發熱"_qs), Ending::Rows);
    ResultGrid &grid = *m_main->Grd1();
    QVERIFY(grid.setRow(2));
    m_main->displays.clear();

    QTemporaryDir nowhere;
    QCOMPARE(search(box, missingDatabase ? nowhere.path() : QString()), Ending::Failed);
    QCOMPARE(m_messages.size(), 1);
    QVERIFY2(m_messages[0].prompt.contains(QString::number(number)), qPrintable(m_messages[0].prompt));
    QCOMPARE(m_messages[0].caption, productLabel());
    QCOMPARE(grid.Rows(), 3);
    QCOMPARE(grid.TextMatrix(2, 0), u"傷寒論 發熱"_qs);
    QCOMPARE(grid.TextMatrix(0, 0), SearchCaption);
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(lastMode(), u"mod3a"_qs);
    QVERIFY(m_main->displays.isEmpty());

    // The program goes on: the next search works as usual.
    QCOMPARE(search(u"+頭痛"_qs), Ending::Rows);
    QCOMPARE(lastMode(), u"mod4"_qs);
}

void TestSearchRun::focusGoesToTheListUnlessAListAllRunsHidden_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("listFocused");

    // Only a list of all while the window is hidden leaves the focus in the box; every other case
    // moves it to the list.
    QTest::newRow("list all while loading") << false << QString() << false;
    QTest::newRow("list all on screen") << true << QString() << true;
    QTest::newRow("terms while hidden") << false << u"發熱"_qs << true;
    QTest::newRow("terms on screen") << true << u"-發熱"_qs << true;
}

void TestSearchRun::focusGoesToTheListUnlessAListAllRunsHidden()
{
    QFETCH(bool, shown);
    QFETCH(QString, box);
    // A hidden window cannot report hasFocus, so the window is shown and made active only for the
    // on-screen rows.
    if (shown) {
        m_main->show();
        QVERIFY(QTest::qWaitForWindowActive(m_main.get()));
    }
    m_main->TxtQuery()->setFocus();
    QCOMPARE(m_main->focusWidget(), m_main->TxtQuery());

    QCOMPARE(search(box), Ending::Rows);
    // focusWidget() also records a request made while the window is hidden.
    QTEST(m_main->focusWidget() == m_main->Grd1(), "listFocused");
    if (shown)
        QTEST(m_main->Grd1()->hasFocus(), "listFocused");
}

void TestSearchRun::searchesKeepThePagePathHidden()
{
    // A single term, a list of all and an any-term search must each keep the path column hidden
    // and the title column at 3500 twips.
    for (const QString &box : {u"發熱"_qs, QString(), u"+頭痛"_qs}) {
        QCOMPARE(search(box), Ending::Rows);
        QVERIFY(m_main->Grd1()->isColumnHidden(1));
        QCOMPARE(m_main->Grd1()->columnWidth(0), Twips::toPixels(3500, m_main->Grd1()));
    }
}

// A title of 2.1 million characters: the cell and the tooltip show its
// start (laying it out whole took seconds a hover), the data stays whole.
void TestSearchRun::hugeTitleIsCutForDisplayOnly()
{
    QTemporaryDir dir;
    // Two characters repeated 1,050,000 times give 2,100,000 characters.
    const QString title = QStringLiteral("傷寒").repeated(1050000);
    QVERIFY(writeTestDatabase(dir.path(), {{title, u"p.htm"_qs, u"發熱"_qs, u"2000-01-01"_qs}}));
    QCOMPARE(search(u"發熱"_qs, dir.path()), Ending::Rows);
    ResultGrid &grid = *m_main->Grd1();
    QCOMPARE(grid.TextMatrix(1, 0), title);
    // Model row 0 is list row 1; the model gives the cut text while TextMatrix gives the whole
    // title.
    const QString cell = grid.model()->index(0, 0).data().toString();
    // At most 1001 characters: a start of the title plus one more character that is not from the
    // title, dropped before the comparison.
    QVERIFY(cell.size() <= 1001 && title.startsWith(cell.chopped(1)));
    // The point is halfway down row 1, so the tooltip is the one for the first record.
    m_main->ShowRowToolTip(0, grid.RowPos(1) + grid.RowHeight(1) / 2.0);
    QCOMPARE(grid.ToolTipText(), title);
    // The tooltip is cut the same way, to at most 501 characters, while ToolTipText keeps the
    // whole title.
    QVERIFY(grid.toolTip().size() <= 501 && title.startsWith(grid.toolTip().chopped(1)));
}

void TestSearchRun::listAllOfManyRecordsEndsAtTheTop()
{
    // 300,000 records; the list shows them in reverse, with bulkTitle(count) first and
    // bulkTitle(1) last.
    constexpr int count = 300000;
    QTemporaryDir big;
    QVERIFY(writeBulkDatabase(big.path(), count));
    m_main->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));

    QCOMPARE(search(QString(), big.path()), Ending::Rows);
    ResultGrid &grid = *m_main->Grd1();
    QCOMPARE(grid.Rows(), count + 1);
    QCOMPARE(grid.TextMatrix(1, 0), bulkTitle(count));
    QCOMPARE(grid.TextMatrix(count, 0), bulkTitle(1));

    // End moves to the last record and scrolls, so row 1 lies above the view and its RowPos is
    // negative.
    QTest::keyClick(&grid, Qt::Key_End);
    QCOMPARE(grid.Row(), count);
    QVERIFY(grid.verticalScrollBar()->value() > 0);
    QVERIFY(grid.RowPos(1) < 0);

    // A second list of all must bring the list back to the top: scroll value 0 and row 1 one row
    // height down, just under the header.
    QCOMPARE(search(QString(), big.path()), Ending::Rows);
    QCOMPARE(grid.Rows(), count + 1);
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(grid.verticalScrollBar()->value(), 0);
    QCOMPARE(grid.RowPos(1), grid.RowHeight(1));
    // The last display is the run's own, on row 1, after the list was back at the top.
    QCOMPARE(m_main->displays.last().row, 1);
    QVERIFY(m_main->displays.last().direct);
}

QTEST_MAIN(TestSearchRun)
#include "test_runsearch.moc"
