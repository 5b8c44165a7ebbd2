/*
 * Wraps a QTableView in a grid API whose rows are numbered from 1 for records, with row 0 standing
 * for the header, and whose sizes and positions are given in twips. m_row and m_col mirror the
 * current cell. moveCurrent writes them and then moves the selection, while onCurrentChanged
 * copies clicks back into them. m_syncing keeps that feedback from firing while the grid itself
 * moves the selection or rebinds the model. RowColChange is raised only by user moves and setRow
 * or setCol. One tooltip and a MouseMove signal in twips cover both the cells and the header.
 */
#include "resultgrid.h"

#include "displaytext.h"

#include "resultgridmodel.h"
#include "twips.h"

#include <QCursor>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {
// Packs the buttons into bits: left 1, right 2, middle 4, so left plus middle gives 5.
int buttonMask(Qt::MouseButtons buttons)
{
    return (buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
        | (buttons & Qt::MiddleButton ? 4 : 0);
}

// Packs the modifiers into bits: Shift 1, Ctrl 2, Alt 4.
int shiftMask(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
        | (modifiers & Qt::AltModifier ? 4 : 0);
}
}

ResultGrid::ResultGrid(QWidget *parent)
    : QTableView(parent), m_model(new ResultGridModel(this))
{
    setModel(m_model);
    QFont listFont(QStringLiteral("Arial"));
    listFont.setPointSizeF(14.25);
    listFont.setWeight(QFont::Normal);
    setFont(listFont);

    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setEditTriggers(NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Whole rows scroll, so a row top always meets the header's bottom edge.
    setVerticalScrollMode(ScrollPerItem);
    setHorizontalScrollMode(ScrollPerPixel);

    verticalHeader()->hide();
    // A fixed resize mode lets applyRowHeight's default section size set the height of every row
    // at once.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    applyRowHeight();

    // Tracking on both viewports makes MouseMove fire with no button held, and the filter sends
    // their events to eventFilter.
    for (QWidget *surface : {viewport(), horizontalHeader()->viewport()}) {
        surface->setMouseTracking(true);
        surface->installEventFilter(this);
    }
    setMouseTracking(true);

    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { onCurrentChanged(current); });
    // Starts on the first record, column 0, without raising RowColChange.
    moveCurrent(1, 0, false);
}

ResultGrid::~ResultGrid() = default;

void ResultGrid::setDataSource(ResultRows rows)
{
    // m_syncing stops the current-index changes made during the rebind from overwriting m_row and
    // m_col or raising RowColChange.
    m_syncing = true;
    m_model->bind(std::move(rows));
    m_syncing = false;
    // A model reset rebuilds the header sections, widths and hidden flags
    // included, so the widths the window set are put back.
    applyColumnWidths();
    // Returns to the first record; raise is false, so no RowColChange follows a new data source.
    moveCurrent(1, 0, false);
}

// Unlike setDataSource, this leaves the column widths and the current cell as they are.
void ResultGrid::extendDataSource(ResultRows rows)
{
    m_syncing = true;
    m_model->extend(std::move(rows));
    m_syncing = false;
}

const ResultRows &ResultGrid::DataSource() const
{
    return m_model->records();
}

int ResultGrid::Rows() const
{
    return m_model->gridRowCount();
}

int ResultGrid::Cols() const
{
    return ResultGridModel::ColumnCount;
}

bool ResultGrid::setRow(int row)
{
    // Row 0, the header, is accepted; moveCurrent then clears the selection.
    if (row < 0 || row >= Rows())
        return false;
    moveCurrent(row, m_col, true);
    return true;
}

bool ResultGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        return false;
    moveCurrent(m_row, col, true);
    return true;
}

QString ResultGrid::TextMatrix(int row, int col) const
{
    return m_model->cellText(row, col);
}

bool ResultGrid::setTextArray(int index, const QString &text)
{
    if (index < 0)
        return false;
    // index counts cells row by row: with n columns, index n + 2 is row 1, column 2.
    return m_model->setCellText(index / Cols(), index % Cols(), text);
}

bool ResultGrid::setColWidth(int index, int twips)
{
    // 0 is allowed and hides the column; negative widths are refused.
    if (index < 0 || index >= Cols() || twips < 0)
        return false;
    m_colWidths[static_cast<size_t>(index)] = twips;
    applyColumnWidths();
    return true;
}

int ResultGrid::ColWidth(int index) const
{
    if (index < 0 || index >= Cols())
        return 0;
    const int set = m_colWidths[static_cast<size_t>(index)];
    // An explicit width comes back exactly as it was set; otherwise the view's pixel width is
    // converted and rounded.
    return set >= 0 ? set : static_cast<int>(std::lround(Twips::fromPixels(columnWidth(index), this)));
}

void ResultGrid::applyColumnWidths()
{
    for (int col = 0; col < Cols(); ++col) {
        const int twips = m_colWidths[static_cast<size_t>(col)];
        // A negative entry leaves the column as the view has it.
        if (twips < 0)
            continue;
        // Setting a positive width after 0 shows the column again.
        setColumnHidden(col, twips == 0);
        if (twips > 0)
            setColumnWidth(col, Twips::toPixels(twips, this));
    }
}

void ResultGrid::setScrollBars(int setting)
{
    // Bit 1 governs the horizontal bar and bit 2 the vertical one, so 3 allows both and 0 turns
    // both off.
    setHorizontalScrollBarPolicy(setting & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(setting & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ResultGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    // Row heights follow the new font.
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
}

int ResultGrid::rowHeightPixels() const
{
    return verticalHeader()->defaultSectionSize();
}

void ResultGrid::applyRowHeight()
{
    // The header row is exactly as tall as a record row.
    const int height = fontMetrics().height() + 4;
    // The font's height plus 4 pixels of padding: a 22-pixel font gives rows and a header of 26
    // pixels.
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

int ResultGrid::RowHeight(int) const
{
    // Every row shares one height, so the row index is ignored.
    return static_cast<int>(std::lround(Twips::fromPixels(rowHeightPixels(), this)));
}

int ResultGrid::RowPos(int index) const
{
    // Row 0, the header, sits at the top of the grid.
    if (index <= 0)
        return 0;
    const int header = horizontalHeader()->isHidden() ? 0 : rowHeightPixels();
    // Example: with the header shown, 26-pixel rows and no scrolling, row 3 begins at 26 + 2 × 26
    // = 78 pixels.
    const int pixels = header + (index - 1) * rowHeightPixels() - verticalOffset();
    return static_cast<int>(std::lround(Twips::fromPixels(pixels, this)));
}

double ResultGrid::Left() const
{
    // x() is relative to the parent, so Left is the grid's place inside it.
    return Twips::fromPixels(x(), this);
}

void ResultGrid::setLeft(double twips)
{
    move(Twips::toPixels(twips, this), y());
}

double ResultGrid::Width() const
{
    return Twips::fromPixels(width(), this);
}

void ResultGrid::setWidth(double twips)
{
    resize(Twips::toPixels(twips, this), height());
}

void ResultGrid::setToolTipText(const QString &text)
{
    m_toolTipText = text;
    // The property keeps the whole text; the tip shows what a tip can hold.
    const QString shown = cutForDisplay(text, ToolTipCharacters);
    setToolTip(shown);
    // A tip already on show follows the pointer's new row at once.
    if (QToolTip::isVisible() && underMouse())
        QToolTip::showText(QCursor::pos(), shown, this);
}

void ResultGrid::SetFocus()
{
    setFocus(Qt::OtherFocusReason);
}

void ResultGrid::scrollToFirstRecord()
{
    verticalScrollBar()->setValue(0);
}

int ResultGrid::pageRows() const
{
    // Clamped to at least 1 so paging always moves: a 260-pixel viewport with 26-pixel rows gives
    // 10.
    return std::max(1, viewport()->height() / std::max(1, rowHeightPixels()));
}

int ResultGrid::neighbourColumn(int step) const
{
    // Skips hidden columns in the direction of step and stays on m_col if no visible column lies
    // that way.
    for (int col = m_col + step; col >= 0 && col < Cols(); col += step) {
        if (!isColumnHidden(col))
            return col;
    }
    return m_col;
}

void ResultGrid::keyPressEvent(QKeyEvent *event)
{
    const int last = Rows() - 1;
    int row = m_row;
    int col = m_col;
    switch (event->key()) {
    // Navigation keys never land on the header row: Up stops at 1.
    case Qt::Key_Up: row = std::max(1, m_row - 1); break;
    case Qt::Key_Down: row = std::min(last, std::max(1, m_row + 1)); break;
    case Qt::Key_PageUp: row = std::max(1, m_row - pageRows()); break;
    // Example: from row 2 with 10 page rows and last row 5, PageDown gives 5. With no records last
    // is 0 and the result is 0.
    case Qt::Key_PageDown: row = std::min(last, std::max(1, m_row + pageRows())); break;
    case Qt::Key_Home: row = 1; break;
    case Qt::Key_End: row = last; break;
    case Qt::Key_Left: col = neighbourColumn(-1); break;
    case Qt::Key_Right: col = neighbourColumn(1); break;
    // Every other key keeps the table view's own handling.
    default: QTableView::keyPressEvent(event); return;
    }
    event->accept();
    moveCurrent(row, col, true);
}

void ResultGrid::keyboardSearch(const QString &)
{
    // Typing does not jump to a matching title: the keys belong to the window.
}

bool ResultGrid::eventFilter(QObject *watched, QEvent *event)
{
    auto *surface = qobject_cast<QWidget *>(watched);
    const bool ours = surface && (surface == viewport() || surface == horizontalHeader()->viewport());
    if (ours && event->type() == QEvent::MouseMove) {
        const auto *move = static_cast<QMouseEvent *>(event);
        // The position is made relative to the grid's contents, past its frame, then converted to
        // twips.
        const QPointF at = surface->mapTo(this, move->position()) - QPointF(contentsRect().topLeft());
        Q_EMIT MouseMove(buttonMask(move->buttons()), shiftMask(move->modifiers()),
                         Twips::fromPixels(at.x(), this), Twips::fromPixels(at.y(), this));
    } else if (ours && event->type() == QEvent::ToolTip) {
        // One tip for the whole list, header included, not one per cell.
        const auto *help = static_cast<QHelpEvent *>(event);
        if (m_toolTipText.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), m_toolTipText, this);
        // Consuming the event stops the view from showing a tip of its own for the cell.
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void ResultGrid::onCurrentChanged(const QModelIndex &current)
{
    // Moves the grid makes itself, and cleared selections, are ignored here.
    if (m_syncing || !current.isValid())
        return;
    // Model rows start at 0 and grid rows at 1, because row 0 is the header.
    const int row = current.row() + 1;
    const int col = current.column();
    if (row == m_row && col == m_col)
        return;
    m_row = row;
    m_col = col;
    Q_EMIT RowColChange();
}

void ResultGrid::moveCurrent(int row, int col, bool raise)
{
    const bool changed = row != m_row || col != m_col;
    // m_row and m_col are written first, and m_syncing keeps onCurrentChanged from answering the
    // selection change below.
    m_row = row;
    m_col = col;
    m_syncing = true;
    if (row >= 1)
        selectionModel()->setCurrentIndex(m_model->index(row - 1, col),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selectionModel()->clear(); // the header row has no cell to select
    m_syncing = false;
    showCurrentRow();
    if (changed && raise)
        Q_EMIT RowColChange();
}

void ResultGrid::showCurrentRow()
{
    // The header row has nothing to scroll to.
    if (m_row < 1)
        return;
    // scrollTo ignores cells of hidden columns, and the current column is
    // usually the hidden page path: scroll by a visible cell of the row.
    for (int col = 0; col < Cols(); ++col) {
        if (!isColumnHidden(col)) {
            scrollTo(m_model->index(m_row - 1, col), EnsureVisible);
            return;
        }
    }
}
