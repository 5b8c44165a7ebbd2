/*
 * Builds a self-deleting, non-native save dialog for exporting tables and opens it window-modally
 * without blocking. The name filter the reader picks sets both the default suffix and the
 * ConcordanceFormat passed to write, which runs once a file is selected.
 */
#include "tableexportdialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// A local tr, so the labels translate under the TableExportDialog context.
QString tr(const char *text)
{
    return QCoreApplication::translate("TableExportDialog", text);
}
}

QFileDialog *openTableExportDialog(QWidget *parent, const QString &title,
                                   const std::function<void(const QString &path, ConcordanceFormat chosen)> &write)
{
    // Qt's own dialog, whose labels speak the reader's language through
    // the program's translations.
    auto *dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::LookIn, tr("Look in:"));
    dialog->setLabelText(QFileDialog::FileName, tr("File name:"));
    dialog->setLabelText(QFileDialog::FileType, tr("Save as type:"));
    dialog->setLabelText(QFileDialog::Accept, tr("Save"));
    dialog->setLabelText(QFileDialog::Reject, tr("Cancel"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Falls back to the home folder when the documents location is missing or not a directory.
    dialog->setDirectory(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    const QStringList filters = tr("以 Tab 分隔的文字 (*.tsv);;以逗號分隔的文字 (*.csv)").split(QStringLiteral(";;"));
    dialog->setNameFilters(filters);
    // The dialog adds the suffix before it asks about replacing a file.
    const auto formatOf = [filters](const QString &filter) {
        // Only the second filter means CSV; any other text gives TSV.
        return filters.indexOf(filter) == 1 ? ConcordanceFormat::Csv : ConcordanceFormat::Tsv;
    };
    const auto suffixFor = [dialog, formatOf](const QString &filter) {
        dialog->setDefaultSuffix(formatOf(filter) == ConcordanceFormat::Csv ? QStringLiteral("csv") : QStringLiteral("tsv"));
    };
    // The first filter is the starting one, so the suffix starts as tsv.
    suffixFor(filters.first());
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, suffixFor);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [dialog, formatOf, write](const QString &path) {
        write(path, formatOf(dialog->selectedNameFilter()));
    });
    // open() returns at once, so the caller gets the dialog while it is still showing.
    dialog->open();
    return dialog;
}
