#pragma once

#include "concordanceexport.h"
#include "distribution.h"
#include "tamvexform.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// The distribution window: how often the listed search's terms occur in
// each folder of the collection, as a tree by folder level (records, hits,
// the characters of all the folder's records, hits per 10,000 characters
// and a bar), sortable by every column, with the totals at the top and
// export to a file. Choosing folders and «只看所選» asks the owner to
// narrow its list to them (narrowWanted); a second query asks it to keep
// only the listed records that query also finds (searchWithinWanted); the
// order of the list is chosen here too (orderingChosen). The owner reads the distribution
// (on its runner, so that a long read can be abandoned) and hands it in.
class FrmDistribution : public TamvexForm {
    Q_OBJECT
public:
    enum Column { FolderColumn, TitleColumn, RecordsColumn, HitsColumn, CharactersColumn, DensityColumn, BarColumn,
                  ColumnCount };
    // The role that every cell sorts by; the folder column's also holds the
    // folder's path in FolderRole.
    static constexpr int SortRole = Qt::UserRole;
    static constexpr int FolderRole = Qt::UserRole + 2;

    explicit FrmDistribution(QWidget *owner = nullptr);
    ~FrmDistribution() override;

    // The distribution of queryText is being read: the totals line says so
    // and Escape asks to abandon the read (abandonWanted).
    void beginRead(const QString &queryText);
    // The read was abandoned: the window shows what it showed before.
    void endRead();
    // How the outcome of a read is told: by a message box, the window
    // brought forward with the focus in its tree (F10), or in the window's
    // totals line only (following a new search while the window is open).
    enum class Tell { ByMessage, InWindow };
    // Shows the distribution a read of queryText found. Nothing found: told
    // as asked, the window keeps what it showed; a failure is shown as a
    // message. False when nothing of queryText is on view.
    bool showRead(const QString &queryText, const DistributionOutcome &outcome, Tell tell = Tell::ByMessage);
    const QString &shownQuery() const { return m_query; }

    // The folders chosen in the tree (their paths; empty for the pages at
    // the top) and their labels as the chip shows them.
    QStringList chosenFolders() const;
    QString chosenLabel() const;

    // Writes the folders on view, in view order (a parent before its
    // children), with a header row in the reader's language: CSV or TSV as
    // the name's extension says, otherwise as chosen. A failure is shown and
    // the file left as it was; false then.
    bool exportTo(const QString &path, ConcordanceFormat chosen = ConcordanceFormat::Tsv);
    QFileDialog *openExportDialog();

    QLabel *summaryLabel() const { return m_summary; }
    QTreeView *folderTree() const { return m_tree; }
    QStandardItemModel *model() const { return m_model; }
    QPushButton *narrowButton() const { return m_narrow; }
    QComboBox *orderBox() const { return m_order; }
    QLineEdit *withinBox() const { return m_within; }
    // Shows the list's order (a ListOrdering) without asking for it.
    void setOrdering(int ordering);

Q_SIGNALS:
    // Escape while a read runs.
    void abandonWanted();
    // «只看所選»: the list is to hold only the records in these folders.
    void narrowWanted(const QStringList &folders, const QString &label);
    // The reader chose an order of the list (a ListOrdering).
    void orderingChosen(int ordering);
    // Enter in the box of a second query.
    void searchWithinWanted(const QString &query);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void fill(const Distribution &distribution);
    QString labelOf(const QStandardItem *folderItem) const;

    QLabel *m_summary = nullptr;
    QTreeView *m_tree = nullptr;
    QStandardItemModel *m_model = nullptr;
    QPushButton *m_narrow = nullptr;
    QPushButton *m_export = nullptr;
    QComboBox *m_order = nullptr;
    QLineEdit *m_within = nullptr;
    QString m_query;
    QString m_summaryText;
    bool m_reading = false;
};
