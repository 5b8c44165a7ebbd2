#pragma once

#include "importreport.h"

#include <QDialog>
#include <QStringList>

#include <memory>

class ImportWorker;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
struct ImportProgress;

// The import window: the files to import, each with its detected encoding
// (which the reader may change), the sections the heading rule makes of the
// selected file, the collection folder, then the import on a worker thread
// with a progress bar and Cancel. Once books went in, the collection opens.
class FrmImport : public QDialog {
    Q_OBJECT
public:
    explicit FrmImport(QWidget *parent = nullptr);
    ~FrmImport() override;

    void addSources(const QStringList &paths);
    void setCollectionFolder(const QString &folder);
    // The rule text: "auto", "none" or a regular expression.
    void setSplitRule(const QString &rule);
    // Starts the import (the Import button).
    void startImport();
    void cancelImport();

    QTableWidget *files() const { return m_files; }
    QListWidget *sections() const { return m_sections; }
    QProgressBar *progress() const { return m_progress; }
    const ImportReport &lastReport() const { return m_report; }

Q_SIGNALS:
    // The import ended (ran through, was cancelled, or failed).
    void importFinished(const ImportReport &report);

protected:
    void reject() override;

private:
    void buildControls();
    void addFile(const QString &path);
    void updatePreview();
    void chooseFiles();
    void chooseFolder();
    void chooseCollection();
    void showProgress(const ImportProgress &progress);
    void finishImport(const ImportReport &report);
    void setRunning(bool running);

    QTableWidget *m_files = nullptr;
    QComboBox *m_rule = nullptr;
    QListWidget *m_sections = nullptr;
    QLabel *m_previewNote = nullptr;
    QLineEdit *m_collection = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_cancel = nullptr;
    QList<QWidget *> m_inputs; // disabled while the import runs
    std::unique_ptr<ImportWorker> m_worker;
    ImportReport m_report;
    bool m_closeWhenStopped = false; // Cancel or closing asked for while the import ran
};
