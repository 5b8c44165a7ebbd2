/*
 * Exercises ResultGrid through Qt Test. Each test gets a fresh 240 by 300 grid. Rows are bound
 * with setDataSource or appended with extendDataSource. The checks cover the grid's one-based
 * record rows (row 0 is the header), its RowColChange and MouseMove signals, and geometry read
 * back in twips. Expected sizes are worked out through the same Twips conversions rather than
 * fixed pixel numbers. Tests that depend on layout, keys or scrolling show the grid and wait for
 * it to be exposed first. The data-driven cell test passes a GridAction, a callable applied to the
 * grid, as a test column.
 */
#include "resultgrid.h"
#include "twips.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <memory>

namespace {
// Builds count rows whose title and page path both carry the one-based number k, so grid row k can
// be checked against title k; a count of zero gives an empty list.
ResultRows numberedRows(int count)
{
    ResultRows rows;
    rows.reserve(static_cast<size_t>(count));
    for (int k = 1; k <= count; ++k)
        rows.push_back({QStringLiteral(u"標題%1").arg(k), QStringLiteral("p%1.htm").arg(k)});
    return rows;
}

// Rounds the fractional twips value to the nearest integer so it can be compared with the integer
// RowHeight and RowPos getters.
int twips(int pixels, const QWidget *widget)
{
    return static_cast<int>(std::lround(Twips::fromPixels(pixels, widget)));
}
}

using GridAction = std::function<void(ResultGrid &)>;
// Registered so a GridAction can sit in a QTest data column and be read back with QFETCH in
// currentCellChanges.
Q_DECLARE_METATYPE(GridAction)

class TestResultGrid : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void asCreatedHoldsHeaderAndOneEmptyRow();
    void bindingReplacesRowsAndResetsCurrentCellQuietly();
    void bindingKeepsColumnWidths();
    void extendingKeepsCurrentCellAndScroll();
    void textArrayAddressesCellsByFlatIndex();
    void currentCellChanges_data();
    void currentCellChanges();
    void rowGeometryInTwips();
    void rowGeometryWhenScrolled();
    void pointerMovesInTwips_data();
    void pointerMovesInTwips();
    void placementInTwips();

private:
    // Rebuilt in init and reset in cleanup, so every test function starts from a new grid with no
    // rows bound and no column widths set.
    std::unique_ptr<ResultGrid> m_grid;
};

void TestResultGrid::init()
{
    m_grid = std::make_unique<ResultGrid>();
    // A fixed size keeps layout-dependent expectations, such as how far Page Down moves or whether
    // row 40 needs scrolling, the same in each run.
    m_grid->resize(240, 300);
}

void TestResultGrid::cleanup()
{
    m_grid.reset();
}

void TestResultGrid::asCreatedHoldsHeaderAndOneEmptyRow()
{
    // A new grid reports two rows, the header and one empty record row, with the current cell on
    // row 1, column 0.
    QCOMPARE(m_grid->Rows(), 2);
    QCOMPARE(m_grid->Cols(), 2);
    QCOMPARE(m_grid->Row(), 1);
    QCOMPARE(m_grid->Col(), 0);
    QCOMPARE(m_grid->TextMatrix(1, 0), QString());
    QCOMPARE(m_grid->font().family(), QStringLiteral("Arial"));
    QCOMPARE(m_grid->font().pointSizeF(), 14.25);
    QVERIFY(m_grid->verticalHeader()->isHidden());
}

void TestResultGrid::bindingReplacesRowsAndResetsCurrentCellQuietly()
{
    m_grid->setDataSource(numberedRows(10));
    QVERIFY(m_grid->setRow(7));
    QVERIFY(m_grid->setCol(1));
    // The spy is created after the cell was moved to (7, 1), so it counts only what the rebind
    // below raises.
    QSignalSpy changes(m_grid.get(), &ResultGrid::RowColChange);

    // Three records give four grid rows with the header; the cell returns to row 1, column 0,
    // which is model row 0, and that reset must raise no RowColChange.
    m_grid->setDataSource(numberedRows(3));
    QCOMPARE(m_grid->Rows(), 4);
    QCOMPARE(m_grid->TextMatrix(3, 0), QStringLiteral(u"標題3"));
    QCOMPARE(m_grid->TextMatrix(3, 1), QStringLiteral("p3.htm"));
    // Reading one row past the end gives an empty string rather than failing.
    QCOMPARE(m_grid->TextMatrix(4, 0), QString());
    QCOMPARE(m_grid->Row(), 1);
    QCOMPARE(m_grid->Col(), 0);
    QCOMPARE(m_grid->currentIndex().row(), 0);
    QCOMPARE(changes.count(), 0);

    // An empty source still leaves a record row to stand on.
    m_grid->setDataSource({});
    // Two rows again, as on creation, with the cell on the only record row.
    QCOMPARE(m_grid->Rows(), 2);
    QCOMPARE(m_grid->Row(), 1);
}

// The whole result after its first rows: the reader may have moved and
// scrolled meanwhile, and the record on show must not be shown again.
void TestResultGrid::extendingKeepsCurrentCellAndScroll()
{
    m_grid->setDataSource(numberedRows(60));
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    // Row 40 cannot fit in a 300-pixel viewport, so selecting it scrolls; the scroll value is kept
    // to show that extending does not move the view.
    QVERIFY(m_grid->setRow(40));
    QVERIFY(m_grid->setCol(1));
    const int scrolled = m_grid->verticalScrollBar()->value();
    QVERIFY(scrolled > 0);
    QSignalSpy changes(m_grid.get(), &ResultGrid::RowColChange);

    // The 5000 rows are the whole result and replace the first 60 (numbering restarts at 1), so
    // the count is 5001 with the header, not 5061.
    m_grid->extendDataSource(numberedRows(5000));
    QCOMPARE(m_grid->Rows(), 5001);
    QCOMPARE(m_grid->TextMatrix(5000, 0), QStringLiteral(u"標題5000"));
    QCOMPARE(m_grid->Row(), 40);
    QCOMPARE(m_grid->Col(), 1);
    // Grid row 40 is model row 39, and exactly one selected row, that same one, shows the
    // selection was carried over as well as the current cell.
    QCOMPARE(m_grid->currentIndex().row(), 39);
    QCOMPARE(m_grid->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(m_grid->selectionModel()->selectedRows().front().row(), 39);
    QCOMPARE(m_grid->verticalScrollBar()->value(), scrolled);
    QCOMPARE(changes.count(), 0);
    // The new rows are reached as any others.
    QTest::keyClick(m_grid.get(), Qt::Key_End);
    // End reaches row 5000 and raises exactly one RowColChange, so the earlier zero came from a
    // spy that was listening.
    QCOMPARE(m_grid->Row(), 5000);
    QCOMPARE(changes.count(), 1);
}

void TestResultGrid::bindingKeepsColumnWidths()
{
    // 3500 twips for the title column and 0 for the path column, set before any data is bound.
    QVERIFY(m_grid->setColWidth(0, 3500));
    QVERIFY(m_grid->setColWidth(1, 0));
    // Two rebinds with different row counts check that the widths survive every setDataSource, not
    // just the first.
    for (int round = 0; round < 2; ++round) {
        m_grid->setDataSource(numberedRows(5 + round));
        // A width of 0 twips hides the column, yet ColWidth still reads back 0.
        QVERIFY(m_grid->isColumnHidden(1));
        QVERIFY(!m_grid->isColumnHidden(0));
        // The pixel width is 3500 twips converted through Twips, while ColWidth reads back exactly
        // 3500 rather than a value rounded through pixels.
        QCOMPARE(m_grid->columnWidth(0), Twips::toPixels(3500, m_grid.get()));
        QCOMPARE(m_grid->ColWidth(0), 3500);
        QCOMPARE(m_grid->ColWidth(1), 0);
    }
    // Only columns 0 and 1 exist; index 2 is refused with false.
    QVERIFY(!m_grid->setColWidth(2, 100));
}

void TestResultGrid::textArrayAddressesCellsByFlatIndex()
{
    m_grid->setDataSource(numberedRows(2));
    // setTextArray takes a flat index of row times Cols() plus col over header and records: with
    // two columns, 0 and 1 are the header cells and 5 is row 2, column 1 (2 * 2 + 1).
    QVERIFY(m_grid->setTextArray(0, QStringLiteral(u" 內容標題 或 查詢結果")));
    QVERIFY(m_grid->setTextArray(1, QStringLiteral(u"位置")));
    QVERIFY(m_grid->setTextArray(5, QStringLiteral("x.htm")));
    QCOMPARE(m_grid->TextMatrix(0, 0), QStringLiteral(u" 內容標題 或 查詢結果"));
    // Writing into row 0 also changes the model's horizontal header text.
    QCOMPARE(m_grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(u" 內容標題 或 查詢結果"));
    QCOMPARE(m_grid->TextMatrix(0, 1), QStringLiteral(u"位置"));
    QCOMPARE(m_grid->TextMatrix(2, 1), QStringLiteral("x.htm"));
    QCOMPARE(m_grid->TextMatrix(2, 0), QStringLiteral(u"標題2"));
    // Two records make 3 rows of 2 columns, cells 0 to 5; 6 and -1 fall outside and are refused.
    QVERIFY(!m_grid->setTextArray(6, QStringLiteral("beyond")));
    QVERIFY(!m_grid->setTextArray(-1, QStringLiteral("before")));
}

void TestResultGrid::currentCellChanges_data()
{
    // Each row gives the starting record row, the action, the Row and Col expected afterwards, and
    // how many RowColChange signals it should raise.
    QTest::addColumn<int>("startRow");
    QTest::addColumn<GridAction>("action");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("raised");

    // These helpers wrap a key press, setRow or setCol in a GridAction, so each table row names
    // its action in one expression.
    auto key = [](Qt::Key k) { return GridAction([k](ResultGrid &g) { QTest::keyClick(&g, k); }); };
    auto row = [](int r) { return GridAction([r](ResultGrid &g) { g.setRow(r); }); };
    auto col = [](int c) { return GridAction([c](ResultGrid &g) { g.setCol(c); }); };

    QTest::newRow("down key") << 1 << key(Qt::Key_Down) << 2 << 1 << 1;
    QTest::newRow("up key") << 5 << key(Qt::Key_Up) << 4 << 1 << 1;
    // Row 1 is the first record; Up does not move onto header row 0, so nothing is raised.
    QTest::newRow("up key stays off the header") << 1 << key(Qt::Key_Up) << 1 << 1 << 0;
    // currentCellChanges binds 40 records, so row 40 is the last one.
    QTest::newRow("down key at the last row") << 40 << key(Qt::Key_Down) << 40 << 1 << 0;
    QTest::newRow("end key") << 3 << key(Qt::Key_End) << 40 << 1 << 1;
    QTest::newRow("home key") << 30 << key(Qt::Key_Home) << 1 << 1 << 1;
    QTest::newRow("page down stops at the last row") << 39 << key(Qt::Key_PageDown) << 40 << 1 << 1;
    QTest::newRow("page up stops at row 1") << 2 << key(Qt::Key_PageUp) << 1 << 1 << 1;
    // The cell starts in column 1, which is hidden with width 0, and Left lands on column 0, the
    // only visible one.
    QTest::newRow("left key to the visible column") << 4 << key(Qt::Key_Left) << 4 << 0 << 1;
    QTest::newRow("typing does not move") << 4 << key(Qt::Key_X) << 4 << 1 << 0;
    QTest::newRow("row set to another value") << 4 << row(9) << 9 << 1 << 1;
    QTest::newRow("row set to the same value") << 4 << row(4) << 4 << 1 << 0;
    // setRow may put the cell on header row 0, which the Up key never does.
    QTest::newRow("row set to the header") << 4 << row(0) << 0 << 1 << 1;
    // 41 is past the 40 records; the call is refused and the cell stays on row 4 without a signal.
    QTest::newRow("row beyond the list is refused") << 4 << row(41) << 4 << 1 << 0;
    QTest::newRow("col set to another value") << 4 << col(0) << 4 << 0 << 1;
    QTest::newRow("col set to the same value") << 4 << col(1) << 4 << 1 << 0;
    QTest::newRow("click on a row") << 1
        << GridAction([](ResultGrid &g) {
               // Model row 2 is grid row 3; the click moves both row and column, to the clicked
               // column 0, and raises a single signal.
               const QRect cell = g.visualRect(g.model()->index(2, 0));
               QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
           })
        << 3 << 0 << 1;
}

void TestResultGrid::currentCellChanges()
{
    QFETCH(int, startRow);
    QFETCH(GridAction, action);
    // Column 1 is hidden so that only column 0 is on screen, matching the Left key and click rows
    // of the table.
    m_grid->setColWidth(0, 3500);
    m_grid->setColWidth(1, 0);
    m_grid->setDataSource(numberedRows(40));
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    m_grid->setRow(startRow);
    m_grid->setCol(1);
    // setRow and setCol run before the spy exists, so their own signals are not counted.
    QSignalSpy changes(m_grid.get(), &ResultGrid::RowColChange);

    action(*m_grid);
    QTEST(m_grid->Row(), "row");
    QTEST(m_grid->Col(), "col");
    // count() is cast to int to match the int data column.
    QTEST(static_cast<int>(changes.count()), "raised");
}

void TestResultGrid::rowGeometryInTwips()
{
    m_grid->setDataSource(numberedRows(5));
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    // Model row 0 is the first record; its pixel height is the base for the twips checks.
    const int h = m_grid->rowHeight(0);
    // The header must be exactly as tall as a record row, and row 0, the header, then reports the
    // same twips height as row 1.
    QCOMPARE(m_grid->horizontalHeader()->height(), h);
    QCOMPARE(m_grid->RowHeight(1), twips(h, m_grid.get()));
    QCOMPARE(m_grid->RowHeight(0), m_grid->RowHeight(1));
    // Unscrolled, row 1 starts right under the header.
    QCOMPARE(m_grid->RowPos(1), m_grid->RowHeight(1));
    // Row 3 lies below the header and records 1 and 2, three equal heights: with 300-twip rows,
    // RowPos(3) is 900.
    QCOMPARE(m_grid->RowPos(3), 3 * m_grid->RowHeight(1));
    // The header row sits at position 0.
    QCOMPARE(m_grid->RowPos(0), 0);
    QVERIFY(m_grid->RowHeight(1) > 0);
}

void TestResultGrid::rowGeometryWhenScrolled()
{
    m_grid->setDataSource(numberedRows(200));
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    // End moves to the last of 200 records and scrolls, so the top visible model row is well past
    // the start.
    QTest::keyClick(m_grid.get(), Qt::Key_End);
    const int top = m_grid->rowAt(0); // model row at the viewport's top
    QVERIFY(top > 10);
    const int h = m_grid->RowHeight(1);
    const int header = m_grid->horizontalHeader()->height();
    // RowPos of grid row row + 1 is the header height plus the cell's top in the viewport, both in
    // pixels, converted to twips; checked for the top visible row and the last one.
    for (int row : {top, 199}) {
        const QRect cell = m_grid->visualRect(m_grid->model()->index(row, 0));
        QCOMPARE(m_grid->RowPos(row + 1), twips(header + cell.top(), m_grid.get()));
    }
    // Rows scrolled above the viewport still count: row 1 lies top row heights above the first
    // visible row, e.g. top 180 and h 300 put it 54000 twips above RowPos(181), which makes it
    // negative.
    QCOMPARE(m_grid->RowPos(1), m_grid->RowPos(top + 1) - top * h);
    QVERIFY(m_grid->RowPos(1) < 0);

    // scrollToFirstRecord brings row 1 back to lie right under the header.
    m_grid->scrollToFirstRecord();
    QCOMPARE(m_grid->RowPos(1), h);
}

void TestResultGrid::pointerMovesInTwips_data()
{
    // overHeader picks the header's viewport or the list's; button and shift are the MouseMove
    // arguments expected for the buttons and modifiers sent.
    QTest::addColumn<bool>("overHeader");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButtons>("buttons");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("shift");

    QTest::newRow("over the header") << true << QPoint(7, 3) << Qt::MouseButtons() << Qt::KeyboardModifiers() << 0 << 0;
    QTest::newRow("over a record row") << false << QPoint(20, 50) << Qt::MouseButtons() << Qt::KeyboardModifiers() << 0 << 0;
    // Left alone is expected as button 1 and Shift alone as shift 1.
    QTest::newRow("left button with shift") << false << QPoint(1, 1) << Qt::MouseButtons(Qt::LeftButton)
                                            << Qt::KeyboardModifiers(Qt::ShiftModifier) << 1 << 1;
    // Combinations arrive as one number each: Right with Middle is expected as 6, and Ctrl with
    // Alt as 6 too.
    QTest::newRow("right and middle with ctrl and alt")
        << false << QPoint(5, 5) << (Qt::RightButton | Qt::MiddleButton)
        << (Qt::ControlModifier | Qt::AltModifier) << 6 << 6;
}

void TestResultGrid::pointerMovesInTwips()
{
    QFETCH(bool, overHeader);
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButtons, buttons);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    m_grid->setDataSource(numberedRows(20));
    m_grid->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_grid.get()));
    QSignalSpy moves(m_grid.get(), &ResultGrid::MouseMove);

    QWidget *surface = overHeader ? m_grid->horizontalHeader()->viewport() : m_grid->viewport();
    // The hand-built event in the other branch carries held buttons and modifiers, which
    // QTest::mouseMove takes no arguments for.
    if (buttons == Qt::NoButton && modifiers == Qt::NoModifier) {
        QTest::mouseMove(surface, at); // reaches the list only with tracking on
    } else {
        // Local and global positions are both given so the event matches a real move over surface.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), surface->mapToGlobal(QPointF(at)), Qt::NoButton, buttons, modifiers);
        QApplication::sendEvent(surface, &move);
    }
    // Exactly one MouseMove, whichever surface received the move.
    QCOMPARE(moves.count(), 1);
    const double perPixel = Twips::perPixel(m_grid.get());
    // Positions are in the grid's own coordinates: a move over the list viewport is shifted down
    // by the header's height, one over the header is not.
    const int headerHeight = overHeader ? 0 : m_grid->horizontalHeader()->height();
    QTEST(moves[0][0].toInt(), "button");
    QTEST(moves[0][1].toInt(), "shift");
    // x and y arrive as unrounded doubles in twips: pixels times Twips::perPixel.
    QCOMPARE(moves[0][2].toDouble(), at.x() * perPixel);
    QCOMPARE(moves[0][3].toDouble(), (at.y() + headerHeight) * perPixel);
}

void TestResultGrid::placementInTwips()
{
    // The grid is placed in a parent window so that its position there can be set and read in
    // twips.
    QWidget window;
    m_grid->setParent(&window);
    m_grid->setLeft(200);
    m_grid->setWidth(3520);
    QCOMPARE(m_grid->x(), Twips::toPixels(200, m_grid.get()));
    QCOMPARE(m_grid->width(), Twips::toPixels(3520, m_grid.get()));
    // Left is the pixel position converted back to twips, which can differ from the 200 that was
    // set once it has been rounded to whole pixels.
    QCOMPARE(m_grid->Left(), Twips::fromPixels(m_grid->x(), m_grid.get()));
    // Value 2 gives a vertical scroll bar as needed and never a horizontal one.
    m_grid->setScrollBars(2);
    QCOMPARE(m_grid->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(m_grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    m_grid->setToolTipText(QStringLiteral(u"標題"));
    QCOMPARE(m_grid->ToolTipText(), QStringLiteral(u"標題"));
    // Unparented before window goes out of scope, since a QWidget deletes its children and m_grid
    // still owns the grid.
    m_grid->setParent(nullptr);
}

QTEST_MAIN(TestResultGrid)
#include "test_resultgrid.moc"
