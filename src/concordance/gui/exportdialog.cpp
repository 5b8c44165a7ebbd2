/*
 * Creates Qt's own save dialog, which deletes itself on close. It takes its labels from the
 * concordance window's translations and starts in the documents folder, or the home folder when
 * that is missing. Its two type filters map to TSV or CSV. It is returned already open, and the
 * caller's function runs once a file is chosen.
 */
#include "exportdialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

QFileDialog *openExportDialog(QWidget *parent, const QString &title,
                              const std::function<void(const QString &path, ConcordanceFormat format)> &chosen)
{
    // The labels were the concordance window's first: their translations
    // stay under its name.
    const auto tr = [](const char *text) { return QCoreApplication::translate("FrmConcordance", text); };
    auto *dialog = new QFileDialog(parent, title);
    dialog->setObjectName(QStringLiteral("exportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The translated labels set below take effect only on Qt's own dialog.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::LookIn, tr("Look in:"));
    dialog->setLabelText(QFileDialog::FileName, tr("File name:"));
    dialog->setLabelText(QFileDialog::FileType, tr("Save as type:"));
    dialog->setLabelText(QFileDialog::Accept, tr("Save"));
    dialog->setLabelText(QFileDialog::Reject, tr("Cancel"));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    dialog->setDirectory(QFileInfo(documents).isDir() ? documents : QDir::homePath());
    const QStringList filters = tr("以 Tab 分隔的文字 (*.tsv);;以逗號分隔的文字 (*.csv)").split(QStringLiteral(";;"));
    dialog->setNameFilters(filters);
    // The dialog adds the suffix before it asks about replacing a file.
    const auto formatOf = [filters](const QString &filter) {
        // Any filter but the second, including one not in the list, counts as TSV.
        return filters.indexOf(filter) == 1 ? ConcordanceFormat::Csv : ConcordanceFormat::Tsv;
    };
    const auto suffixFor = [dialog, formatOf](const QString &filter) {
        dialog->setDefaultSuffix(formatOf(filter) == ConcordanceFormat::Csv ? QStringLiteral("csv") : QStringLiteral("tsv"));
    };
    // Set before the dialog shows, so the first type's suffix applies even if the reader never
    // changes the type.
    suffixFor(filters.first());
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, suffixFor);
    // With parent as the connection's context, the callback is dropped once parent is destroyed.
    // The format is read from the filter selected when the file is chosen.
    QObject::connect(dialog, &QFileDialog::fileSelected, parent, [dialog, formatOf, chosen](const QString &path) {
        chosen(path, formatOf(dialog->selectedNameFilter()));
    });
    dialog->open();
    return dialog;
}
