#pragma once

#include "concordance.h"
#include "concordanceexport.h"
#include "concordancesource.h"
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


// The concordance window: every occurrence of the current query's terms in
// the content of its result records, one line each as title, left context,
// hit and right context, with a count, a filter, a choice of order and of
// context width, export to a file and copy to the clipboard. Activating a
// line (double-click or Enter) hands its record and occurrence to whoever
// shows records (lineActivated). The owner reads the lines (on its runner,
// so that a long read can be abandoned) and hands them in (showRead).
class FrmConcordance : public TamvexForm {
    Q_OBJECT
public:
    explicit FrmConcordance(QWidget *owner = nullptr);
    ~FrmConcordance() override;

    // How the outcome of a read is told: by a message box (F9, a new
    // width), or in the window's own count line (following a new search
    // while the window is open).
    enum class Tell { ByMessage, InWindow };
    static constexpr int DefaultWidth = 12;

    // The lines of queryText are being read (the owner reads them on its
    // runner): the count line says so and Escape asks to abandon the read
    // (abandonWanted).
    void beginRead(const QString &queryText);
    // The read was abandoned: the window shows what it showed before.
    void endRead();
    // Shows the lines a read of queryText found and, told ByMessage, shows
    // the window with the focus in its list. No query, no occurrence or a
    // failure: told ByMessage, the message is shown and the window keeps
    // what it showed; told InWindow, the lines stay and the count line says
    // that they belong to the previous search (a failure is still shown as
    // a message). False when no lines of queryText are on view.
    bool showRead(const QString &queryText, const ConcordanceOutcome &outcome, Tell tell);
    // The context width chosen: each side of the hit, in characters.
    int width() const;
    // The width to read at: twice the chosen one (up to the box's most),
    // so that widening by some steps re-slices the lines held.
    int readWidth() const;
    // The query whose lines the window shows (empty before the first).
    const QString &shownQuery() const { return m_query; }
    // False while the lines on view belong to an earlier search than the
    // listed one.
    bool isCurrent() const { return m_current; }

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
    // The reader chose a context width wider than the lines hold: they are
    // to be read again for it (readWidth). A narrower one re-slices them.
    void widthChanged();
    // Escape while a read runs.
    void abandonWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void applyView();
    // The lines as the sort and the filter chosen show them.
    std::vector<std::uint32_t> linesOnView() const;
    void updateCount();
    void changeWidth();

    ConcordanceModel *m_model = nullptr;
    QLabel *m_count = nullptr;
    QLineEdit *m_filter = nullptr;
    QComboBox *m_sort = nullptr;
    QSpinBox *m_width = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_copy = nullptr;
    QTableView *m_list = nullptr;

    QString m_query;       // the query whose lines are on view
    QString m_countText;   // the count line as the lines on view make it
    bool m_current = true; // the lines on view are the listed search's
    bool m_reading = false;
    std::shared_ptr<Concordance> m_concordance; // re-sliced in place when the width changes
};
