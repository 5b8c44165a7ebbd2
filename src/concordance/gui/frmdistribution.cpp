/*
 * Runs the distribution window. The owner calls beginRead, then showRead with the outcome;
 * showRead ends the read state and, when the outcome is counted, rebuilds a tree model of folder
 * rows from the core's nodes. m_reading gates Escape (abandonWanted) and the narrow button.
 * m_summaryText keeps the totals line so that endRead can put it back after the "Counting" text.
 * The tree's selection feeds chosenFolders and chosenLabel for narrowWanted, and exportTo walks
 * the same model through SortRole and FolderRole to write a table through the shared export
 * dialog.
 */
#include "frmdistribution.h"

#include "distributionbar.h"
#include "distributiontree.h"
#include "fonts.h"
#include "layoutchoice.h"
#include "listordering.h"
#include "messagebox.h"
#include "modtamvex.h"
#include "tableexportdialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// The shown text is locale-formatted, so sorting and export read the raw number kept under
// SortRole instead; for example, a cell showing "12,345" sorts as 12345.
QStandardItem *numberItem(double sortValue, const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setData(sortValue, FrmDistribution::SortRole);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// One decimal in the reader's locale; for example, 3.14 shows as "3.1".
QString densityText(double density)
{
    return QLocale().toString(density, 'f', 1);
}
}

FrmDistribution::FrmDistribution(QWidget *owner) : TamvexForm(QStringLiteral("FrmDistribution"), owner)
{
    // A window of its own that goes with its owner.
    setWindowFlag(Qt::Window, true);
    setWindowTitle(productLabel() + tr("-Distribution"));
    const QRect available = LayoutChoice::availableArea(owner);
    // Capped at 820×560 but never more than nine tenths of the available area; a width of 1000
    // gives min(820, 900) = 820, and a width of 800 gives 720.
    resize(std::min(820, available.width() * 9 / 10), std::min(560, available.height() * 9 / 10));
    createControls();
}

FrmDistribution::~FrmDistribution() = default;

void FrmDistribution::createControls()
{
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_narrow = new QPushButton(tr("Show only these"), this);
    m_narrow->setObjectName(QStringLiteral("narrow"));
    m_narrow->setToolTip(tr("The result list holds only the records of the chosen folders"));
    // It stays off until folders are selected; the selection handler and endRead switch it back
    // on.
    m_narrow->setEnabled(false);
    m_export = new QPushButton(tr("Export…"), this);
    m_export->setObjectName(QStringLiteral("export"));
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("listOrder"));
    // Each item's data is a ListOrdering value, and both orderingChosen and setOrdering go by that
    // data rather than by the item's index.
    m_order->addItem(tr("List in the search's order"), int(ListOrdering::Specified));
    m_order->addItem(tr("List by hits, most first"), int(ListOrdering::Hits));
    m_order->addItem(tr("List by hits per 10,000 characters"), int(ListOrdering::Density));
    m_within = new QLineEdit(this);
    m_within->setObjectName(QStringLiteral("within"));
    m_within->setPlaceholderText(tr("Search within the listed records: type a query, press Enter"));
    m_within->setClearButtonEnabled(true);

    m_model = new QStandardItemModel(0, ColumnCount, this);
    m_model->setHorizontalHeaderLabels({tr("Folder"), tr("Title"), tr("Records"), tr("Hits"), tr("Characters"),
                                        tr("Per 10,000 characters"), tr("Share of hits")});
    // Header sorting compares the SortRole values, which are raw numbers and paths, not the
    // formatted text.
    m_model->setSortRole(SortRole);
    m_tree = new QTreeView(this);
    m_tree->setObjectName(QStringLiteral("folders"));
    m_tree->setModel(m_model);
    m_tree->setFont(Fonts::mingLiU(12));
    m_tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tree->setUniformRowHeights(true);
    m_tree->setSortingEnabled(true);
    // Most hits first to begin with; fill switches sorting off and on again, which re-applies
    // whichever column the reader last chose.
    m_tree->sortByColumn(HitsColumn, Qt::DescendingOrder);
    // The share column has no text of its own; the delegate draws the fraction stored under
    // BarRole.
    m_tree->setItemDelegateForColumn(BarColumn, new DistributionBar(m_tree));
    m_tree->setColumnWidth(FolderColumn, 170);
    m_tree->setColumnWidth(TitleColumn, 150);
    m_tree->header()->setStretchLastSection(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(m_summary, 1);
    bar->addWidget(m_narrow);
    bar->addWidget(m_export);
    auto *list = new QHBoxLayout;
    list->addWidget(m_within, 1);
    list->addWidget(m_order);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_tree);
    layout->addLayout(list);
    // activated fires only on the reader's choice, so setOrdering showing an order emits nothing.
    connect(m_order, &QComboBox::activated, this, [this] { Q_EMIT orderingChosen(m_order->currentData().toInt()); });
    connect(m_within, &QLineEdit::returnPressed, this, [this] {
        // A blank or whitespace-only query is ignored, but the untrimmed text is what gets sent.
        if (!m_within->text().trimmed().isEmpty())
            Q_EMIT searchWithinWanted(m_within->text());
    });

    connect(m_export, &QPushButton::clicked, this, &FrmDistribution::openExportDialog);
    connect(m_narrow, &QPushButton::clicked, this, [this] {
        // An empty selection emits nothing.
        if (!chosenFolders().isEmpty())
            Q_EMIT narrowWanted(chosenFolders(), chosenLabel());
    });
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { m_narrow->setEnabled(!m_reading && !chosenFolders().isEmpty()); });
    // The filter watches the tree, where showRead puts the focus, so Escape there reaches
    // eventFilter.
    m_tree->installEventFilter(this);
}

bool FrmDistribution::eventFilter(QObject *watched, QEvent *event)
{
    // Escape is consumed only while reading; every other event, and Escape at other times, goes on
    // to the base filter.
    if (event->type() == QEvent::KeyPress && m_reading && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        Q_EMIT abandonWanted();
        return true;
    }
    return TamvexForm::eventFilter(watched, event);
}

void FrmDistribution::setOrdering(int ordering)
{
    // For an unknown ordering findData gives -1, which is clamped to the first item.
    m_order->setCurrentIndex(std::max(0, m_order->findData(ordering)));
}

void FrmDistribution::beginRead(const QString &queryText)
{
    m_reading = true;
    m_narrow->setEnabled(false);
    // Only the label changes; the model keeps the previous rows until a counted outcome refills
    // it.
    m_summary->setText(tr("Counting «%1»… (Escape stops)").arg(queryText));
}

void FrmDistribution::endRead()
{
    m_reading = false;
    // Restores the totals of the rows on view, which are empty before the first fill.
    m_summary->setText(m_summaryText);
    m_narrow->setEnabled(!chosenFolders().isEmpty());
}

bool FrmDistribution::showRead(const QString &queryText, const DistributionOutcome &outcome, Tell tell)
{
    // Every outcome leaves the reading state first, so Escape and the narrow button behave
    // normally again even after a failure.
    endRead();
    switch (outcome.end) {
    case DistributionEnd::Cancelled:
        // Cancelled, failed and empty reads keep the old rows; the result says whether those rows
        // already belong to queryText.
        return m_query == queryText;
    case DistributionEnd::Failed:
        MessageBox::showFailure(outcome.failure);
        return m_query == queryText;
    case DistributionEnd::NoRecords:
        if (tell == Tell::ByMessage)
            MessageBox::show(tr("No record of «%1» to count.").arg(queryText));
        else
            m_summary->setText(tr("No record of «%1» to count.").arg(queryText));
        return m_query == queryText;
    case DistributionEnd::Counted:
        break;
    }
    // m_query changes only on a counted outcome.
    m_query = queryText;
    fill(outcome.distribution);
    if (tell == Tell::ByMessage) {
        Show();
        raise();
        activateWindow();
        m_tree->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void FrmDistribution::fill(const Distribution &distribution)
{
    // fill requires each node's parent index to be less than its own index: folderItems[i] is node
    // i's folder item, so a parent must already be in the list.
    const std::vector<DistributionNode> nodes = distributionTree(distribution);
    m_model->removeRows(0, m_model->rowCount());
    m_tree->setSortingEnabled(false); // rows go in as the core ordered them
    // The bar: a folder's share of the hits of its own level.
    std::vector<std::int64_t> levelHits;
    for (const DistributionNode &node : nodes) {
        if (std::size_t(node.level) >= levelHits.size())
            levelHits.resize(std::size_t(node.level) + 1, 0);
        levelHits[std::size_t(node.level)] += node.hits;
    }
    std::int64_t records = 0;
    std::vector<QStandardItem *> folderItems;
    for (const DistributionNode &node : nodes) {
        const double density = hitsPerTenThousand(node.hits, node.characters);
        auto *folder = new QStandardItem(node.folder.isEmpty() ? tr("(top)") : node.folder);
        // The top row shows "(top)" but sorts as an empty path, and FolderRole keeps the raw path
        // that chosenFolders and export return.
        folder->setData(node.folder.isEmpty() ? QString() : node.folder, SortRole);
        folder->setData(node.folder, FolderRole);
        auto *title = new QStandardItem(node.titlePrefix);
        title->setData(node.titlePrefix, SortRole);
        auto *share = new QStandardItem;
        const std::int64_t all = levelHits[std::size_t(node.level)];
        // A level with no hits gives 0 instead of dividing by zero.
        share->setData(all > 0 ? double(node.hits) / double(all) : 0.0, DistributionBar::BarRole);
        // The bar column sorts by the node's hits.
        share->setData(double(node.hits), SortRole);
        const QList<QStandardItem *> row{folder, title,
                                         numberItem(double(node.records), QLocale().toString(qlonglong(node.records))),
                                         numberItem(double(node.hits), QLocale().toString(qlonglong(node.hits))),
                                         numberItem(double(node.characters), QLocale().toString(qlonglong(node.characters))),
                                         numberItem(density, densityText(density)), share};
        // Only top-level rows add to the records total; nested rows are left out of it.
        if (node.parent < 0) {
            m_model->appendRow(row);
            records += node.records;
        } else {
            folderItems[std::size_t(node.parent)]->appendRow(row);
        }
        folderItems.push_back(folder);
    }
    // The folder count is the size of distributionGroups(distribution, -1), not the number of tree
    // rows.
    const int folders = int(distributionGroups(distribution, -1).size());
    // Kept so that endRead can restore it after the counting text.
    m_summaryText = tr("%L1 records · %L2 hits · %L3 folders").arg(records).arg(qlonglong(distribution.hits)).arg(folders);
    m_summary->setText(m_summaryText);
    m_tree->setSortingEnabled(true); // and sorted again by the column the reader chose
    // Opens the top-level rows only, which shows their direct children.
    m_tree->expandToDepth(0);
    // Whole paths and book names, within reason.
    for (const int column : {int(FolderColumn), int(TitleColumn)}) {
        m_tree->resizeColumnToContents(column);
        // Fits the content plus 16 pixels, kept between 120 and 320; content 400 wide gives 416,
        // clamped to 320.
        m_tree->setColumnWidth(column, std::clamp(m_tree->columnWidth(column) + 16, 120, 320));
    }
}

QString FrmDistribution::labelOf(const QStandardItem *folderItem) const
{
    // folderItem is in the folder column; the title is the sibling in the same row.
    const QString title = m_model->itemFromIndex(folderItem->index().siblingAtColumn(TitleColumn))->text();
    // Folder "a/b" with title "X" gives "a/b X"; without a title it is the folder text alone,
    // "(top)" for the top row.
    return title.isEmpty() ? folderItem->text() : folderItem->text() + QLatin1Char(' ') + title;
}

QStringList FrmDistribution::chosenFolders() const
{
    QStringList folders;
    // One index per wholly selected row; FolderRole gives the raw path, which is empty for the top
    // row.
    for (const QModelIndex &index : m_tree->selectionModel()->selectedRows(FolderColumn))
        folders << index.data(FolderRole).toString();
    return folders;
}

QString FrmDistribution::chosenLabel() const
{
    QStringList labels;
    for (const QModelIndex &index : m_tree->selectionModel()->selectedRows(FolderColumn))
        labels << labelOf(m_model->itemFromIndex(index));
    // The labels are joined by a single separator character, in selection order.
    return labels.join(QStringLiteral("、"));
}

bool FrmDistribution::exportTo(const QString &path, ConcordanceFormat chosen)
{
    // With nothing on view, no file is written and no message is shown.
    if (m_model->rowCount() == 0)
        return false;
    QStringList header;
    // The header stops before BarColumn, so the share column is not exported and six columns
    // remain.
    for (int column = 0; column < BarColumn; ++column)
        header << m_model->headerData(column, Qt::Horizontal).toString();
    // The rows as the tree shows them, a parent before its children; the
    // numbers without grouping marks, as a spreadsheet reads them.
    std::vector<QStringList> rows;
    // A std::function lets the lambda call itself, so each row is followed by its children, depth
    // first.
    const std::function<void(const QModelIndex &)> take = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_model->rowCount(parent); ++row) {
            const QModelIndex folder = m_model->index(row, FolderColumn, parent);
            const auto number = [&](int column) {
                // Counts are read back from SortRole and written as whole numbers, with no
                // grouping marks.
                return QString::number(qlonglong(m_model->index(row, column, parent).data(SortRole).toDouble()));
            };
            rows.push_back({folder.data(FolderRole).toString(), m_model->index(row, TitleColumn, parent).data().toString(),
                            number(RecordsColumn), number(HitsColumn), number(CharactersColumn),
                            QString::number(m_model->index(row, DensityColumn, parent).data(SortRole).toDouble(), 'f', 2)});
            take(folder);
        }
    };
    take(QModelIndex());
    // formatForFileName picks the form from the path's extension and falls back to chosen.
    const Status written = writeConcordanceFile(path, tableText(header, rows, formatForFileName(path, chosen)));
    if (!written.ok())
        MessageBox::showFailure(written.failure());
    return written.ok();
}

QFileDialog *FrmDistribution::openExportDialog()
{
    // The callback drops exportTo's result; exportTo has already shown any failure.
    return openTableExportDialog(this, tr("Export the distribution"),
                                 [this](const QString &path, ConcordanceFormat chosen) { exportTo(path, chosen); });
}
