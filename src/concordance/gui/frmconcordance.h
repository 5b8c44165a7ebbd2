#pragma once

#include "concordance.h"
#include "concordanceexport.h"
#include "databaselocation.h"
#include "tamvexform.h"

#include <QString>

#include <memory>

class ConcordanceModel;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;

class ExtendedMatcher;
class TermIndexRegistry;
class VariantTable;

// The concordance window: every occurrence of the current query's terms in
// the content of its result records, one line each as title, left context,
// hit and right context, with a count, a filter, a choice of order and of
// context width, export to a file and copy to the clipboard. Activating a
// line (double-click or Enter) hands its record and occurrence to whoever
// shows records (lineActivated).
class FrmConcordance : public TamvexForm {
    Q_OBJECT
public:
    explicit FrmConcordance(QWidget *owner = nullptr);
    ~FrmConcordance() override;

    // Reads the lines of queryText from the database at location and shows
    // the window with them. No query, no occurrence or a failure: the
    // message is shown, the window keeps what it showed and false is
    // returned. variants: the table the search of the listed rows used (null
    // for an exact search); index: the collection's term index, read when it
    // fits (null: the table is read whole). Both must outlive the window's
    // use of them. extended: the extended query that listed the rows (null
    // for a plain one); only the occurrences that take part in its match
    // make lines.
    bool showConcordance(const DatabaseLocation &location, const QString &queryText,
                         const VariantTable *variants = nullptr, TermIndexRegistry *index = nullptr,
                         std::shared_ptr<const ExtendedMatcher> extended = nullptr);

    // Writes the lines on view, in their order, to path, with a header row
    // in the reader's language: CSV or TSV as the name's extension says,
    // otherwise as chosen (formatForFileName). A cell that a spreadsheet
    // would take as a formula gets an apostrophe first. A failure is
    // shown, the file at path is then left as it was; false then.
    bool exportTo(const QString &path, ConcordanceFormat chosen = ConcordanceFormat::Tsv);
    // Opens the export dialog (the Export button) without waiting for it:
    // it starts in the reader's documents folder, its type list sets the
    // form and adds its extension to a name given without one; accepting
    // it exports (exportTo). The dialog deletes itself when closed.
    QFileDialog *openExportDialog();
    // Puts the selected lines on the clipboard as TSV, in view order.
    void copySelection();
    // As a double-click on the row of the table.
    void activateRow(int row);

    QLabel *countLabel() const { return m_count; }
    QLineEdit *filterBox() const { return m_filter; }
    QComboBox *sortBox() const { return m_sort; }
    QSpinBox *widthBox() const { return m_width; }
    QTableView *lineList() const { return m_list; }
    const ConcordanceModel *model() const { return m_model; }

Q_SIGNALS:
    // resultRow: the record's row in the result list (from 1); occurrence:
    // the place of the hit among the occurrences in the record's content
    // (from 0); hit: the text it matched; sameHit: its place among the
    // occurrences in the content that matched that same text (from 0).
    void lineActivated(int resultRow, const QString &subject, const QString &htm, int occurrence, const QString &hit,
                       int sameHit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    bool reread();
    void applyView();
    void updateCount();

    ConcordanceModel *m_model = nullptr;
    QLabel *m_count = nullptr;
    QLineEdit *m_filter = nullptr;
    QComboBox *m_sort = nullptr;
    QSpinBox *m_width = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_copy = nullptr;
    QTableView *m_list = nullptr;

    DatabaseLocation m_location;
    QString m_query;
    const VariantTable *m_variants = nullptr;
    std::shared_ptr<const ExtendedMatcher> m_extended;
    TermIndexRegistry *m_index = nullptr;
    std::shared_ptr<const Concordance> m_concordance;
};
