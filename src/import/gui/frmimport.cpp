/*
 * Builds the import window and drives it. Added paths become rows of a file table: each row keeps
 * its full path in the file item's user data and has an encoding box in its cell. Selecting a row,
 * changing its encoding or editing the heading rule previews that file again into the section
 * list. startImport gathers the rows into a request for a worker, whose progress and finish
 * signals update the bar and the status. While it runs the inputs are disabled, and Cancel or
 * closing only asks it to stop; the window closes when the finish arrives.
 */
#include "frmimport.h"

#include "bookimport.h"
#include "importpreview.h"
#include "importworker.h"
#include "programfolder.h"
#include "sourcereader.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Encodings the reader may choose; the first entry (no name) detects.
const QList<std::pair<const char *, QString>> &encodingChoices()
{
    // The detecting entry with no name is not in this list: addFile adds it ahead of these. The
    // labels are only marked for translation here and are translated when the box is filled; the
    // second member is the encoding name kept as item data.
    static const QList<std::pair<const char *, QString>> choices{
        {"UTF-8", QStringLiteral("UTF-8")},           {"GB18030", QStringLiteral("GB18030")},
        {QT_TRANSLATE_NOOP("FrmImport", "Big5 (code page 950)"), QStringLiteral("windows-950")}, {"Big5-HKSCS", QStringLiteral("Big5-HKSCS")},
        {"UTF-16LE", QStringLiteral("UTF-16LE")},     {"UTF-16BE", QStringLiteral("UTF-16BE")}};
    return choices;
}

// Column indexes of the file table, in the order buildControls gives the header labels.
enum Column { FileColumn, EncodingColumn, StateColumn };

QString encodingOf(QTableWidget *files, int row)
{
    // A row without a box gives the same empty name that the box's first entry holds for
    // detecting.
    const auto *box = qobject_cast<QComboBox *>(files->cellWidget(row, EncodingColumn));
    return box ? box->currentData().toString() : QString();
}
}

FrmImport::FrmImport(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(tr("Import books"));
    buildControls();
    // The program may end while books are written: the book being written
    // is finished (the worker stops between books) before it does.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_worker.reset(); });
    // Run once on the empty table, this only disables Import.
    updatePreview();
    resize(860, 640);
}

FrmImport::~FrmImport() = default;

void FrmImport::buildControls()
{
    // Three columns: the path, its encoding box, and either the section count or why the file will
    // be skipped.
    m_files = new QTableWidget(0, 3, this);
    m_files->setHorizontalHeaderLabels({tr("File"), tr("Encoding"), tr("Sections")});
    m_files->horizontalHeader()->setSectionResizeMode(FileColumn, QHeaderView::Stretch);
    m_files->horizontalHeader()->setSectionResizeMode(EncodingColumn, QHeaderView::ResizeToContents);
    m_files->horizontalHeader()->setSectionResizeMode(StateColumn, QHeaderView::Interactive);
    m_files->setColumnWidth(StateColumn, 200);
    m_files->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place; the encoding changes only through the cell's combo box.
    m_files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(m_files, &QTableWidget::itemSelectionChanged, this, &FrmImport::updatePreview);

    auto *addFiles = new QPushButton(tr("Add files…"), this);
    auto *addFolder = new QPushButton(tr("Add a folder…"), this);
    auto *remove = new QPushButton(tr("Remove"), this);
    connect(addFiles, &QPushButton::clicked, this, &FrmImport::chooseFiles);
    connect(addFolder, &QPushButton::clicked, this, &FrmImport::chooseFolder);
    // With no current row nothing is removed. The preview still runs, so Import is disabled once
    // the table is empty.
    connect(remove, &QPushButton::clicked, this, [this] {
        if (m_files->currentRow() >= 0)
            m_files->removeRow(m_files->currentRow());
        updatePreview();
    });
    auto *fileButtons = new QHBoxLayout;
    fileButtons->addWidget(addFiles);
    fileButtons->addWidget(addFolder);
    fileButtons->addWidget(remove);
    fileButtons->addStretch();

    m_rule = new QComboBox(this);
    // Editable so that a regular expression can be typed; each edit reruns the preview, which
    // disables Import while the text is not a valid rule.
    m_rule->setEditable(true);
    m_rule->addItems({QStringLiteral("auto"), QStringLiteral("none")});
    m_rule->setToolTip(tr("auto: heading lines such as 卷一, 第一章, 序; none: one record per file; "
                          "or a regular expression that heading lines match"));
    connect(m_rule, &QComboBox::currentTextChanged, this, &FrmImport::updatePreview);

    m_collection = new QLineEdit(this);
    auto *browse = new QPushButton(tr("Browse…"), this);
    connect(browse, &QPushButton::clicked, this, &FrmImport::chooseCollection);
    auto *collectionRow = new QHBoxLayout;
    collectionRow->addWidget(m_collection);
    collectionRow->addWidget(browse);
    // The default collection folder, kept until the reader browses or setCollectionFolder is
    // called.
    setCollectionFolder(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                        + QStringLiteral("/Tamvex"));

    m_sections = new QListWidget(this);
    m_previewNote = new QLabel(this);
    m_previewNote->setWordWrap(true);

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_status = new QLabel(this);
    m_status->setWordWrap(true);
    m_import = new QPushButton(tr("Import"), this);
    m_import->setDefault(true);
    m_cancel = new QPushButton(tr("Cancel"), this);
    connect(m_import, &QPushButton::clicked, this, &FrmImport::startImport);
    connect(m_cancel, &QPushButton::clicked, this, &FrmImport::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_progress, 1);
    buttons->addWidget(m_import);
    buttons->addWidget(m_cancel);

    auto *form = new QFormLayout;
    form->addRow(tr("Heading rule:"), m_rule);
    form->addRow(tr("Collection folder:"), collectionRow);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(tr("Plain-text, HTML and EPUB files to import:"), this));
    layout->addWidget(m_files, 2);
    layout->addLayout(fileButtons);
    layout->addLayout(form);
    layout->addWidget(new QLabel(tr("Sections of the selected file (each becomes a record):"), this));
    layout->addWidget(m_sections, 3);
    layout->addWidget(m_previewNote);
    layout->addWidget(m_status);
    layout->addLayout(buttons);
    // The controls that could change the request; setRunning toggles them together, and Cancel
    // stays out of the list so it can still stop the import.
    m_inputs = {m_files, addFiles, addFolder, remove, m_rule, m_collection, browse, m_import};
}

void FrmImport::addSources(const QStringList &paths)
{
    QList<FileReport> missing;
    // collectSources turns folders into the files they hold; addFile drops any path that is
    // already listed.
    for (const ImportSource &source : BookImport::collectSources(paths, m_collection->text(), missing))
        addFile(source.path);
    // The first row is selected only when none is, so adding more files keeps the reader's
    // selection.
    if (m_files->currentRow() < 0 && m_files->rowCount() > 0)
        m_files->selectRow(0);
    updatePreview();
}

void FrmImport::addFile(const QString &path)
{
    // Rows are matched on the path kept as user data, not on the native-separator text shown in
    // the cell.
    for (int row = 0; row < m_files->rowCount(); ++row)
        if (m_files->item(row, FileColumn)->data(Qt::UserRole).toString() == path)
            return;
    const int row = m_files->rowCount();
    m_files->insertRow(row);
    auto *item = new QTableWidgetItem(QDir::toNativeSeparators(path));
    item->setData(Qt::UserRole, path);
    m_files->setItem(row, FileColumn, item);
    m_files->setItem(row, StateColumn, new QTableWidgetItem);
    auto *encoding = new QComboBox(m_files);
    // The file is previewed once, right away, with the detect choice and the current rule. It
    // falls back to the auto rule when the typed text is not valid. This fills the box's first
    // label and the row's state.
    const ImportPreview detected = ImportPreviewing::preview(
        path, {}, SplitRule::fromText(m_rule->currentText()).value_or(*SplitRule::fromText(QStringLiteral("auto"))));
    encoding->addItem(detected.encoding.isEmpty() ? tr("detect") : tr("detected: %1").arg(detected.encoding), QString());
    for (const auto &[label, name] : encodingChoices())
        encoding->addItem(tr(label), name);
    if (SourceReader::formatOf(path) == SourceFormat::Epub)
        encoding->setEnabled(false); // an EPUB's documents declare their own
    // The lambda holds the item, not the row number, because removing an earlier row shifts rows.
    // Changing a box also selects its row, so the preview shows that file.
    connect(encoding, &QComboBox::currentIndexChanged, this, [this, item] {
        m_files->selectRow(item->row());
        updatePreview();
    });
    m_files->setCellWidget(row, EncodingColumn, encoding);
    // A file that cannot be read stays in the table, and the import later skips it; the state
    // column says so from the start.
    const QString state = detected.failure ? tr("will be skipped: %1").arg(detected.failure->description)
                                           : QString::number(detected.sections.size());
    m_files->item(row, StateColumn)->setText(state);
    m_files->item(row, StateColumn)->setToolTip(state);
}

void FrmImport::setCollectionFolder(const QString &folder)
{
    m_collection->setText(QDir::toNativeSeparators(folder));
}

void FrmImport::setSplitRule(const QString &rule)
{
    m_rule->setCurrentText(rule);
}

void FrmImport::updatePreview()
{
    m_sections->clear();
    m_previewNote->clear();
    // With no current row the first row is previewed, so a single added file shows its sections
    // without a click.
    const int row = m_files->currentRow() >= 0 ? m_files->currentRow() : (m_files->rowCount() > 0 ? 0 : -1);
    // Import is enabled for any non-empty table; an invalid rule below turns it off again.
    m_import->setEnabled(m_files->rowCount() > 0);
    if (row < 0)
        return;
    const std::optional<SplitRule> rule = SplitRule::fromText(m_rule->currentText());
    if (!rule) {
        m_previewNote->setText(tr("The heading rule is not a valid regular expression."));
        m_import->setEnabled(false);
        return;
    }
    const QString path = m_files->item(row, FileColumn)->data(Qt::UserRole).toString();
    // Each call reads and splits the file again, using the encoding chosen in the row.
    const ImportPreview preview = ImportPreviewing::preview(path, encodingOf(m_files, row), *rule);
    if (preview.failure) {
        m_previewNote->setText(tr("This file will be skipped: %1").arg(preview.failure->description));
        m_files->item(row, StateColumn)->setText(tr("will be skipped: %1").arg(preview.failure->description));
        m_files->item(row, StateColumn)->setToolTip(preview.failure->description);
        return;
    }
    for (const Section &section : preview.sections) {
        // A section with no heading is titled by the book name alone; otherwise the heading
        // follows the book name after a separator character.
        const QString title = section.heading.isEmpty() ? preview.bookName
                                                        : preview.bookName + QChar(0xFF0E) + section.heading;
        m_sections->addItem(tr("%1  (%2 characters)").arg(title).arg(section.text.size()));
    }
    // The count may differ from the one addFile set, since the encoding or the rule may have
    // changed; an earlier skip tooltip is cleared.
    m_files->item(row, StateColumn)->setText(QString::number(preview.sections.size()));
    m_files->item(row, StateColumn)->setToolTip(QString());
    QString note = tr("Read as %1.").arg(preview.encoding);
    // %n chooses the translation's plural form from the count of bytes the encoding could not
    // decode.
    if (preview.undecodable > 0)
        note += QLatin1Char(' ') + tr("%n byte(s) could not be decoded.", nullptr, int(preview.undecodable));
    m_previewNote->setText(note);
}

void FrmImport::chooseFiles()
{
    addSources(QFileDialog::getOpenFileNames(this, tr("Books to import"), QString(),
                                             tr("Books (*.txt *.text *.htm *.html *.xhtml *.epub);;All files (*)")));
}

void FrmImport::chooseFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("A folder of books to import"));
    if (!folder.isEmpty())
        addSources({folder});
}

void FrmImport::chooseCollection()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("The collection folder"), m_collection->text());
    if (!folder.isEmpty())
        setCollectionFolder(folder);
}

void FrmImport::startImport()
{
    const std::optional<SplitRule> rule = SplitRule::fromText(m_rule->currentText());
    // A press while a worker exists does nothing; so does an invalid rule or an empty table.
    if (m_worker || !rule || m_files->rowCount() == 0)
        return;
    ImportRequest request;
    // The typed folder is trimmed and given forward slashes before it goes to the import.
    request.collection = QDir::fromNativeSeparators(m_collection->text().trimmed());
    request.split = *rule;
    request.splitText = m_rule->currentText();
    request.helpPage = InstallationFolder() + QStringLiteral("/Help.htm");
    for (int row = 0; row < m_files->rowCount(); ++row)
        request.sources.append(
            ImportSource{m_files->item(row, FileColumn)->data(Qt::UserRole).toString(), encodingOf(m_files, row)});
    // The worker is owned here. Its signals arrive on this thread, queued from the import thread.
    m_worker = std::make_unique<ImportWorker>(std::move(request));
    connect(m_worker.get(), &ImportWorker::progressed, this, &FrmImport::showProgress);
    connect(m_worker.get(), &ImportWorker::finished, this, &FrmImport::finishImport);
    setRunning(true);
    m_status->setText(tr("Reading the files…"));
    m_worker->start();
}

void FrmImport::cancelImport()
{
    if (m_worker) {
        m_worker->cancel();
        // The text stays until the next progress report or the finish replaces it.
        m_status->setText(tr("Stopping after the book being written…"));
    }
}

void FrmImport::reject()
{
    // Escape, the Cancel button and closing the window all come here. While a worker exists they
    // only ask it to stop, and the dialog stays open until finishImport.
    if (m_worker) {
        m_closeWhenStopped = true; // the window closes once the import has stopped
        cancelImport();
    } else
        QDialog::reject();
}

void FrmImport::showProgress(const ImportProgress &p)
{
    switch (p.stage) {
    case ImportStage::Reading:
        // Reading fills the first half of the bar by bytes: 300 of 1200 bytes gives 50 * 300 /
        // 1200 = 12. A zero total stays at 0 rather than dividing.
        m_progress->setValue(p.bytesTotal ? int(50 * p.bytesDone / p.bytesTotal) : 0);
        m_status->setText(tr("Reading the files: %1 of %2").arg(p.filesDone).arg(p.filesTotal));
        break;
    case ImportStage::Writing:
        // Writing fills 50 to 95 by records with integer division: 10 of 40 gives 50 + 450 / 40 =
        // 61. Indexing then holds the bar at 95 until the finish sets 100.
        m_progress->setValue(50 + (p.recordsTotal ? 45 * p.recordsDone / p.recordsTotal : 0));
        m_status->setText(tr("Writing the records: %1 of %2").arg(p.recordsDone).arg(p.recordsTotal));
        break;
    case ImportStage::Indexing:
        m_progress->setValue(95);
        m_status->setText(tr("Making the term index…"));
        break;
    }
}

void FrmImport::setRunning(bool running)
{
    // The Import button is among the inputs; Cancel is not.
    for (QWidget *input : std::as_const(m_inputs))
        input->setEnabled(!running);
    if (!running)
        updatePreview(); // whether Import can be pressed again
}

void FrmImport::finishImport(const ImportReport &report)
{
    m_report = report;
    // Releasing the worker joins its thread, so a new import may start. The thread has already
    // left BookImport::run when finished is sent, so the wait is short.
    m_worker.reset();
    setRunning(false);
    // On failure the bar drops back to 0, and the failure text leads the lines.
    m_progress->setValue(report.failure ? 0 : 100);
    QStringList lines;
    if (report.failure)
        lines << failureReport(*report.failure);
    lines << tr("%1 imported, %2 replaced, %3 unchanged, %4 skipped; %5 records written.")
                 .arg(report.count(FileOutcome::Imported))
                 .arg(report.count(FileOutcome::Replaced))
                 .arg(report.count(FileOutcome::Unchanged))
                 .arg(report.count(FileOutcome::Skipped))
                 .arg(report.recordsWritten);
    if (report.cancelled)
        lines << tr("The import was cancelled; the books written so far are whole.");
    for (const FileReport &file : report.files)
        if (file.outcome == FileOutcome::Skipped)
            lines << tr("Skipped %1: %2").arg(QDir::toNativeSeparators(file.path), file.reason);
    m_status->setText(lines.join(QLatin1Char('\n')));
    // Cancel stays enabled and from now on only closes, since reject finds no worker left to stop.
    m_cancel->setText(tr("Close"));
    // Listeners get the report before a close asked for during the import is carried out.
    Q_EMIT importFinished(report);
    if (m_closeWhenStopped)
        QDialog::reject();
}
