/*
 * Shows a search's concordance lines in a window of its own: a table with a filter box, a sort
 * choice, a context width, copy and export. A read runs elsewhere. beginRead, then showRead or
 * endRead, bracket it, and while m_reading is set, Escape emits abandonWanted. m_countText keeps
 * the count that the reading notice covers. showRead keeps the concordance shared with the model,
 * reslices it to the shown width and gives the model the sorted, filtered line indices. A change
 * of width reslices in place when the held lines suffice and otherwise asks for a new read.
 */
#include "frmconcordance.h"

#include "concordancelines.h"
#include "concordancequery.h"

#include "concordancemodel.h"
#include "concordanceorder.h"
#include "fonts.h"
#include "layoutchoice.h"
#include "leftcontextdelegate.h"
#include "messagebox.h"
#include "modtamvex.h"
#include "tableexportdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

FrmConcordance::FrmConcordance(QWidget *owner) : TamvexForm(QStringLiteral("FrmConcordance"), owner)
{
    // A window of its own that goes with its owner.
    setWindowFlag(Qt::Window, true);
    setWindowTitle(productLabel() + tr("-關鍵字索引"));
    // Its design size, or less on a screen that cannot hold it (a high
    // scale factor): every control within reach.
    const QRect available = LayoutChoice::availableArea(owner);
    // Nine tenths of the area, capped at 900 by 560: an area 800 wide gives a window 720 wide.
    resize(std::min(900, available.width() * 9 / 10), std::min(560, available.height() * 9 / 10));
    createControls();
}

FrmConcordance::~FrmConcordance() = default;

void FrmConcordance::createControls()
{
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("filter"));
    m_filter->setPlaceholderText(tr("篩選：輸入文字，只列出含有它的行"));
    m_filter->setClearButtonEnabled(true);
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("sort"));
    m_sort->addItem(tr("依搜尋結果順序"), int(ConcordanceSort::ResultOrder));
    m_sort->addItem(tr("依前文排序（由近而遠）"), int(ConcordanceSort::LeftContext));
    m_sort->addItem(tr("依後文排序"), int(ConcordanceSort::RightContext));
    m_sort->addItem(tr("依篇名排序"), int(ConcordanceSort::Title));
    m_width = new QSpinBox(this);
    m_width->setObjectName(QStringLiteral("width"));
    m_width->setRange(1, 200);
    m_width->setValue(DefaultWidth);
    m_width->setPrefix(tr("前後 "));
    m_width->setSuffix(tr(" 字"));
    m_export = new QPushButton(tr("匯出…"), this);
    m_copy = new QPushButton(tr("複製"), this);

    m_model = new ConcordanceModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("lines"));
    m_list->setModel(m_model);
    m_list->setFont(Fonts::mingLiU(12));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setWordWrap(false);
    m_list->setShowGrid(false);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_list->horizontalHeader()->setSectionResizeMode(ConcordanceModel::RightColumn, QHeaderView::Stretch);
    m_list->setColumnWidth(ConcordanceModel::TitleColumn, 160);
    m_list->setColumnWidth(ConcordanceModel::LeftColumn, 300);
    m_list->setItemDelegateForColumn(ConcordanceModel::LeftColumn, new LeftContextDelegate(m_list));
    m_list->setColumnWidth(ConcordanceModel::HitColumn, 90);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_count, 1);
    bar->addWidget(m_filter, 1);
    bar->addWidget(m_sort);
    bar->addWidget(m_width);
    bar->addWidget(m_copy);
    bar->addWidget(m_export);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_list);

    connect(m_filter, &QLineEdit::textChanged, this, &FrmConcordance::applyView);
    connect(m_sort, &QComboBox::currentIndexChanged, this, &FrmConcordance::applyView);
    connect(m_width, &QSpinBox::valueChanged, this, &FrmConcordance::changeWidth);
    connect(m_export, &QPushButton::clicked, this, &FrmConcordance::openExportDialog);
    connect(m_copy, &QPushButton::clicked, this, &FrmConcordance::copySelection);
    // A double-click activates whatever the style's rule for activation,
    // and so does Enter (seen before the view, which would only move on).
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { activateRow(index.row()); });
    m_list->installEventFilter(this);
    m_filter->installEventFilter(this); // Escape there stops a read as well
}

bool FrmConcordance::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter is taken only when a row is current; otherwise the key goes on to the view.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            activateRow(m_list->currentIndex().row());
            return true;
        }
    }
    // Escape is taken only during a read, from the list or the filter; at other times it goes on
    // to the base class.
    if (event->type() == QEvent::KeyPress && m_reading && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Q_EMIT abandonWanted();
        return true;
    }
    return TamvexForm::eventFilter(watched, event);
}

int FrmConcordance::width() const
{
    return m_width->value();
}

int FrmConcordance::readWidth() const
{
    // Twice the shown width, capped at the box's maximum: 30 gives 60, and 150 gives 200.
    return std::min(2 * width(), m_width->maximum());
}

// What the lines hold serves any narrower width: they are cut again, and
// sorted again by the contexts they now show, without reading.
void FrmConcordance::changeWidth()
{
    // Before any concordance is shown there is nothing to reslice.
    if (!m_concordance)
        return;
    // The lines hold less context than asked, so only a new read, requested through widthChanged,
    // can fill it.
    if (width() > m_concordance->heldWidth) {
        Q_EMIT widthChanged();
        return;
    }
    m_model->setConcordance(nullptr, {}); // the table lets go of the lines while they change
    resliceConcordance(*m_concordance, width());
    m_model->setConcordance(m_concordance, linesOnView());
    updateCount();
}

void FrmConcordance::beginRead(const QString &queryText)
{
    m_reading = true;
    m_count->setText(tr("Reading the occurrences of «%1»… (Esc stops)").arg(queryText));
}

void FrmConcordance::endRead()
{
    m_reading = false;
    // Restores the count that the reading notice covered.
    m_count->setText(m_countText);
}

bool FrmConcordance::showRead(const QString &queryText, const ConcordanceOutcome &outcome, Tell tell)
{
    // Cleared first so that updateCount below writes the label itself.
    m_reading = false;
    QString untold; // what a read that found no lines has to say
    switch (outcome.end) {
    // Cancelled and failed reads leave the shown concordance and its count as they were.
    case ConcordanceEnd::Cancelled:
        endRead();
        return false;
    case ConcordanceEnd::Failed:
        endRead();
        MessageBox::showFailure(outcome.failure);
        return false;
    case ConcordanceEnd::NoQuery:
        untold = tr("關鍵字索引需要搜尋的關鍵字：請先輸入關鍵字並搜尋，再按 F9。");
        break;
    case ConcordanceEnd::NoLines:
        untold = tr("關鍵字索引：搜尋結果的內文中沒有「%1」出現之處。").arg(queryText);
        break;
    case ConcordanceEnd::Lines:
        break;
    }
    if (!untold.isEmpty()) {
        // By message, the reader is told in a box and the lines on view stay, with their count
        // restored.
        if (tell == Tell::ByMessage) {
            endRead();
            MessageBox::show(untold);
        } else {
            // The lines of the previous search stay, marked as such.
            m_current = false;
            m_countText = tr("These lines belong to the previous search «%1»; the listed search «%2» has none. "
                             "Press F9 after a search with terms.")
                              .arg(m_query, queryText);
            m_count->setText(m_countText);
        }
        return false;
    }
    m_query = queryText;
    m_current = true;
    // A copy of the outcome's lines, shared with the model, so that reslicing and the table work
    // on the same lines.
    m_concordance = std::make_shared<Concordance>(outcome.concordance);
    resliceConcordance(*m_concordance, width());
    m_model->setConcordance(m_concordance, linesOnView());
    updateCount();
    if (tell == Tell::ByMessage) {
        Show();
        m_list->setFocus(Qt::OtherFocusReason);
    }
    // The box was widened beyond what this read holds while it ran.
    if (width() > m_concordance->heldWidth)
        Q_EMIT widthChanged();
    return true;
}

void FrmConcordance::applyView()
{
    if (!m_concordance)
        return;
    // Filtering and sorting change only which line indices the model shows, in what order; the
    // lines themselves stay.
    m_model->setView(linesOnView());
    updateCount();
}

std::vector<std::uint32_t> FrmConcordance::linesOnView() const
{
    const auto sort = ConcordanceSort(m_sort->currentData().toInt());
    return filteredLines(*m_concordance, sortedLines(*m_concordance, sort), m_filter->text());
}

void FrmConcordance::updateCount()
{
    const std::size_t lines = m_concordance->lines.size();
    QString text = tr("共 %L1 處，出自 %L2 筆記錄").arg(qulonglong(lines)).arg(qulonglong(m_concordance->records.size()));
    // Past the cap the lines stop but every occurrence is counted.
    if (m_concordance->occurrences > lines)
        text = tr("%L1 occurrences; only the first %L2 are shown, from %L3 records")
                   .arg(qulonglong(m_concordance->occurrences))
                   .arg(qulonglong(lines))
                   .arg(qulonglong(m_concordance->records.size()));
    // When the filter hides lines, the count left after it is added.
    if (m_model->view().size() != lines)
        text += tr("（篩選後 %L1 處）").arg(qulonglong(m_model->view().size()));
    // Lines kept from an earlier search are labelled with that search's text.
    if (!m_current)
        text = tr("Previous search «%1»: ").arg(m_query) + text;
    m_countText = text;
    // During a read the label shows the reading notice; the text waits in m_countText for endRead.
    if (!m_reading)
        m_count->setText(text);
}

void FrmConcordance::activateRow(int row)
{
    const Concordance::Line *line = m_model->lineAt(row);
    if (!line)
        return;
    const Concordance::Record &record = m_concordance->records[line->record];
    // A record's lines lie together in text order: the earlier ones with
    // the same text are just before this one.
    int sameHit = 0;
    // Walks back through the lines of the same record, stopping at the table's first line. For
    // example, if the two lines before this one in its record show the same hit, sameHit is 2.
    for (const Concordance::Line *earlier = line; earlier != m_concordance->lines.data();) {
        --earlier;
        if (earlier->record != line->record)
            break;
        sameHit += earlier->hit() == line->hit() ? 1 : 0;
    }
    // The row counts from 1 as resultRow does; sameHit tells how many earlier lines of the same
    // record show this hit.
    Q_EMIT lineActivated(record.resultRow, record.subject, record.htm, int(line->occurrence), line->hit().toString(), sameHit);
}

bool FrmConcordance::exportTo(const QString &path, ConcordanceFormat chosen)
{
    if (!m_concordance)
        return false;
    // The format is settled from the file name together with the type chosen in the dialog.
    const ConcordanceFormat format = formatForFileName(path, chosen);
    const Status written = writeConcordanceFile(
        path, concordanceText(*m_concordance, m_model->view(), format, ConcordanceHeader::Reader));
    if (!written.ok())
        MessageBox::showFailure(written.failure());
    return written.ok();
}

QFileDialog *FrmConcordance::openExportDialog()
{
    // exportTo shows any failure itself, so its returned flag is not needed here.
    return openTableExportDialog(this, tr("Export the concordance"),
                                 [this](const QString &path, ConcordanceFormat chosen) { exportTo(path, chosen); });
}

void FrmConcordance::copySelection()
{
    if (!m_concordance)
        return;
    QModelIndexList rows = m_list->selectionModel()->selectedRows();
    // selectedRows need not list rows in table order; sorting makes the copy follow the table.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex &a, const QModelIndex &b) { return a.row() < b.row(); });
    std::vector<std::uint32_t> lines;
    for (const QModelIndex &index : rows)
        lines.push_back(m_model->view()[std::size_t(index.row())]);
    if (lines.empty())
        return;
    // Copied as tab-separated text without a header row.
    const QByteArray text = concordanceText(*m_concordance, lines, ConcordanceFormat::Tsv, ConcordanceHeader::None);
    QApplication::clipboard()->setText(QString::fromUtf8(text));
}
