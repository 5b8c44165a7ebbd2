/*
 * Runs the similar-passages window: a passage typed or handed in through lookFor is checked for
 * length, and then start hands it to a ParallelsRunner on a worker thread. The runner's found and
 * finished signals fill a ParallelsModel shown in a table, and the count label reports progress or
 * the result. Each search gets a generation number from the runner, and reports carrying any other
 * generation are dropped. Escape abandons a running search, and Enter or a double-click on a row
 * emits parallelActivated. Export writes the model's rows through parallelsText.
 */
#include "frmparallels.h"

#include "countedtext.h"
#include "fonts.h"
#include "layoutchoice.h"
#include "messagebox.h"
#include "modtamvex.h"
#include "parallelsexport.h"
#include "parallelsmodel.h"
#include "parallelsrunner.h"
#include "programfolder.h"
#include "tableexportdialog.h"
#include "varianttable.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

// Draws a cell's HTML (the two-line alignment) in the cell's font.
class HtmlDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Paints the cell's background and selection as usual, then lays the alignment HTML over it in
    // a throwaway QTextDocument.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        // The plain text is cleared so the default drawing does not write the plain alignment
        // under the HTML.
        plain.text.clear();
        plain.widget->style()->drawControl(QStyle::CE_ItemViewItem, &plain, painter, plain.widget);
        QTextDocument document;
        document.setDefaultFont(option.font);
        document.setDocumentMargin(2);
        document.setHtml(index.data(ParallelsModel::HtmlRole).toString());
        painter->save();
        // The document draws from its own origin, so the painter is moved to the cell and clipped
        // to the cell's size; the HTML cannot spill into neighbouring cells.
        painter->translate(option.rect.topLeft());
        painter->setClipRect(QRect(QPoint(0, 0), option.rect.size()));
        document.drawContents(painter);
        painter->restore();
    }
};
}

FrmParallels::FrmParallels(Source source, QWidget *owner)
    : TamvexForm(QStringLiteral("FrmParallels"), owner), m_source(std::move(source))
{
    // A window of its own that goes with its owner.
    setWindowFlag(Qt::Window, true);
    setWindowTitle(productLabel() + tr("-Similar passages"));
    const QRect available = LayoutChoice::availableArea(owner);
    // Fits the window to 1000 by 600 or to 90% of the owner's available area, whichever is
    // smaller. For example, a 1024 by 600 area gives 921 by 540.
    resize(std::min(1000, available.width() * 9 / 10), std::min(600, available.height() * 9 / 10));
    m_runner = new ParallelsRunner(this);
    connect(m_runner, &ParallelsRunner::found, this, &FrmParallels::found);
    // Both runner signals are checked against m_generation in found and finished, so reports from
    // an earlier search cannot reach the list.
    connect(m_runner, &ParallelsRunner::finished, this, &FrmParallels::finished);
    createControls();
}

FrmParallels::~FrmParallels() = default;

void FrmParallels::createControls()
{
    m_passage = new QLineEdit(this);
    m_passage->setObjectName(QStringLiteral("passage"));
    m_passage->setPlaceholderText(tr("A passage of 4 to 300 characters, selected in the page or typed"));
    m_passage->setFont(Fonts::mingLiU(12));
    m_variants = new QCheckBox(tr("Variants alike"), this);
    m_variants->setObjectName(QStringLiteral("variants"));
    m_identity = new QSpinBox(this);
    m_identity->setObjectName(QStringLiteral("identity"));
    m_identity->setRange(0, 100);
    // The spin box starts at the default least identity of ParallelCriteria, so the window and the
    // search criteria agree until the reader changes it.
    m_identity->setValue(ParallelCriteria{}.minIdentity);
    m_identity->setPrefix(tr("Identity at least "));
    m_identity->setSuffix(QStringLiteral("%"));
    m_find = new QPushButton(tr("Find"), this);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("count"));
    // A message never widens the window past the screen (a scale factor of
    // 2): it wraps.
    m_count->setWordWrap(true);
    m_sort = new QComboBox(this);
    m_sort->setObjectName(QStringLiteral("sort"));
    // Each item carries its ParallelSort value as data; the currentIndexChanged handler turns it
    // back into the enum.
    m_sort->addItem(tr("By score"), int(ParallelSort::Score));
    m_sort->addItem(tr("By identity"), int(ParallelSort::Identity));
    m_sort->addItem(tr("By title"), int(ParallelSort::Title));
    m_export = new QPushButton(tr("Export…"), this);

    m_model = new ParallelsModel(this);
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("parallels"));
    m_list->setModel(m_model);
    m_list->setFont(Fonts::mingLiU(12));
    m_list->setItemDelegateForColumn(ParallelsModel::AlignmentColumn, new HtmlDelegate(m_list));
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A light selection, on which the alignment's colours still read.
    QPalette palette = m_list->palette();
    palette.setColor(QPalette::Highlight, QColor(0xcf, 0xe3, 0xff));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    m_list->setPalette(palette);
    m_list->setWordWrap(false);
    m_list->verticalHeader()->hide();
    // Two lines of text a row: the passage above the found text.
    m_list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Row height fits two text lines plus a few pixels for the HTML document's margins. For
    // example, a line spacing of 16 gives rows of 40 pixels.
    m_list->verticalHeader()->setDefaultSectionSize(QFontMetrics(m_list->font()).lineSpacing() * 2 + 8);
    // Only the alignment column stretches; the title gets 260 pixels and the four numeric columns
    // 64 each.
    m_list->horizontalHeader()->setSectionResizeMode(ParallelsModel::AlignmentColumn, QHeaderView::Stretch);
    m_list->setColumnWidth(ParallelsModel::TitleColumn, 260);
    for (const int column : {ParallelsModel::PlaceColumn, ParallelsModel::LengthColumn, ParallelsModel::IdentityColumn,
                             ParallelsModel::ScoreColumn})
        m_list->setColumnWidth(column, 64);
    m_legend = new QLabel(this);
    m_legend->setTextFormat(Qt::RichText);
    m_legend->setText(tr("Same characters plain; <span style=\"color:#1f5fbf\">variant forms</span>; "
                         "<b style=\"color:#c00000\">substituted</b>; "
                         "<u style=\"color:#2e7d32\">added in the found text</u>; "
                         "<s style=\"color:#b35900\">missing from the found text</s>."));

    auto *ask = new QHBoxLayout;
    ask->addWidget(m_passage, 1);
    ask->addWidget(m_variants);
    ask->addWidget(m_identity);
    ask->addWidget(m_find);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_count, 1);
    bar->addWidget(m_sort);
    bar->addWidget(m_export);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(ask);
    layout->addLayout(bar);
    layout->addWidget(m_list);
    layout->addWidget(m_legend);

    connect(m_find, &QPushButton::clicked, this, [this] { lookFor(m_passage->text()); });
    connect(m_passage, &QLineEdit::returnPressed, this, [this] { lookFor(m_passage->text()); });
    connect(m_sort, &QComboBox::currentIndexChanged, this,
            [this] { m_model->sortBy(ParallelSort(m_sort->currentData().toInt())); });
    connect(m_export, &QPushButton::clicked, this, &FrmParallels::openExportDialog);
    connect(m_list, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { activateRow(index.row()); });
    // Both the list and the passage box are filtered, so Escape stops a search from either of
    // them.
    m_list->installEventFilter(this);
    m_passage->installEventFilter(this);
}

bool FrmParallels::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Enter activates the current row only when the list has focus and a current index;
        // otherwise the key goes on to the base filter.
        if (watched == m_list && (key == Qt::Key_Return || key == Qt::Key_Enter) && m_list->currentIndex().isValid()) {
            activateRow(m_list->currentIndex().row());
            return true;
        }
        // Escape is taken only while a search runs; otherwise it passes on to TamvexForm.
        if (key == Qt::Key_Escape && isSearching()) {
            abandon();
            return true;
        }
    }
    return TamvexForm::eventFilter(watched, event);
}

void FrmParallels::setVariantsOn(bool on)
{
    m_variants->setChecked(on);
}

bool FrmParallels::lookFor(const QString &passage)
{
    // The window is shown, and the passage put in the box, before the length check, so a rejected
    // passage is still seen with the message beside it.
    Show();
    m_passage->setText(passage);
    // Length is measured on countedText, which leaves out punctuation and blanks. For example, a
    // passage with three counted characters fails because it is below MinPassage = 4.
    const int counted = countedText(passage).size();
    if (counted < MinPassage || counted > MaxPassage) {
        m_count->setText(tr("A passage needs %1 to %2 characters besides punctuation and blanks; this one has %3.")
                             .arg(MinPassage)
                             .arg(MaxPassage)
                             .arg(counted));
        m_passage->setFocus(Qt::OtherFocusReason);
        return false;
    }
    start();
    return true;
}

std::shared_ptr<const VariantTable> FrmParallels::variantTable()
{
    // The variant table is loaded once, on the first search that asks for variants, and then
    // shared with every later search. A failed load is shown and is tried again on the next
    // search.
    if (!m_table) {
        Result<VariantTable> table = VariantTable::load(InstallationFolder(), ProgramFolder());
        if (!table) {
            MessageBox::showFailure(table.failure());
            return nullptr;
        }
        m_table = std::make_shared<const VariantTable>(std::move(table).value());
    }
    return m_table;
}

void FrmParallels::start()
{
    std::shared_ptr<const VariantTable> variants;
    // With variants checked and no table available, no search starts; the failure has already been
    // shown and the old list stays.
    if (m_variants->isChecked() && !(variants = variantTable()))
        return;
    // m_looking is set before any report comes, so the messages of this search quote this passage.
    m_looking = m_passage->text();
    m_model->clear();
    ParallelCriteria criteria;
    criteria.minIdentity = m_identity->value();
    m_count->setText(tr("Looking for «%1»… (Esc stops)").arg(shownPassage()));
    // The location and index functions are called now, at every search, so the search reads the
    // collection as it is at this moment.
    m_generation = m_runner->start(m_source.location(), m_looking, variants, criteria, m_source.index());
}

// The passage as the messages quote it: its beginning, when long (the box
// above holds it whole).
QString FrmParallels::shownPassage() const
{
    constexpr qsizetype Quoted = 24;
    // For example, a 30-character passage is quoted as its first 24 characters plus an ellipsis;
    // one of 24 characters or fewer is quoted whole.
    return m_looking.size() <= Quoted ? m_looking : m_looking.left(Quoted) + QChar(0x2026);
}

void FrmParallels::found(quint64 generation, const std::vector<Parallel> &parallels)
{
    if (generation != m_generation)
        return;
    // Partial batches are merged into the model, which re-sorts them, so the list stays in the
    // chosen order while the search runs.
    m_model->add(parallels);
    m_count->setText(tr("Looking for «%1»… %L2 found so far (Esc stops)").arg(shownPassage()).arg(m_model->rowCount()));
}

void FrmParallels::finished(quint64 generation, const ParallelOutcome &outcome)
{
    if (generation != m_generation)
        return;
    switch (outcome.end) {
    case ParallelEnd::Found: {
        // The final outcome replaces the rows built from partial batches, so the list ends as the
        // complete, sorted result.
        m_model->setParallels(outcome.parallels);
        const auto exact = std::count_if(outcome.parallels.begin(), outcome.parallels.end(),
                                         [](const Parallel &p) { return p.exact; });
        m_count->setText(tr("%L1 places alike «%2», %L3 of them exact copies")
                             .arg(qulonglong(outcome.parallels.size()))
                             .arg(shownPassage())
                             .arg(qulonglong(exact)));
        m_list->setFocus(Qt::OtherFocusReason);
        // The first row is selected, with focus on the list, so Enter at once opens the top
        // parallel.
        m_list->selectRow(0);
        break;
    }
    case ParallelEnd::NoneFound:
        m_model->clear();
        m_count->setText(tr("No place of the collection is alike «%1» (identity at least %2%).")
                             .arg(shownPassage())
                             .arg(m_identity->value()));
        break;
    case ParallelEnd::Failed:
        m_count->clear();
        MessageBox::showFailure(outcome.failure);
        break;
    case ParallelEnd::TooShort:
    case ParallelEnd::TooLong: // the window asks only within its limits
    // These ends leave the count line as it stands; lookFor has already rejected out-of-range
    // passages.
    case ParallelEnd::Cancelled:
        break;
    }
    // searchEnded is emitted after every outcome that reaches this point, including failure.
    Q_EMIT searchEnded();
}

void FrmParallels::abandon()
{
    if (!isSearching())
        return;
    // Once the runner is abandoned, it drops the search's pending reports, and no finished reaches
    // this window for it. abandon therefore writes the stopped message and emits searchEnded
    // itself.
    m_runner->abandon();
    m_count->setText(tr("Stopped: %L1 places alike «%2» found before.").arg(m_model->rowCount()).arg(shownPassage()));
    Q_EMIT searchEnded();
}

void FrmParallels::abandonAndWait()
{
    abandon();
    // The runner's own abandonAndWait joins the cancelled workers; this call returns only after
    // they have stopped.
    m_runner->abandonAndWait();
}

bool FrmParallels::isSearching() const
{
    return m_runner->isRunning();
}

void FrmParallels::activateRow(int row)
{
    // An out-of-range row gives a null parallel and emits nothing.
    if (const Parallel *parallel = m_model->parallelAt(row))
        Q_EMIT parallelActivated(*parallel);
}

bool FrmParallels::exportTo(const QString &path, ConcordanceFormat chosen)
{
    // The file name's extension decides CSV or TSV when it names one; otherwise the format chosen
    // in the dialog is used.
    const ConcordanceFormat format = formatForFileName(path, chosen);
    const Status written = writeConcordanceFile(
        path, parallelsText(m_model->parallels(), m_model->viewOrder(), format, ConcordanceHeader::Reader));
    if (!written.ok())
        MessageBox::showFailure(written.failure());
    return written.ok();
}

QFileDialog *FrmParallels::openExportDialog()
{
    return openTableExportDialog(this, tr("Export the similar passages"),
                                 [this](const QString &path, ConcordanceFormat format) { exportTo(path, format); });
}
