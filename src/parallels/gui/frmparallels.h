#pragma once

#include "concordanceexport.h"
#include "databaselocation.h"
#include "parallel.h"
#include "parallelsearch.h"
#include "tamvexform.h"

#include <QString>

#include <functional>
#include <memory>

class ParallelsModel;
class ParallelsRunner;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class TermIndexRegistry;
class VariantTable;

// The parallels window: where else in the collection a passage stands,
// alike enough. A box for the passage (selected in the page or typed), the
// variant folding and the least identity; the list of parallels with title,
// place, aligned length, identity, score and the two-line alignment, exact
// copies flagged; sorted by score, identity or title; exported to a file.
// The search runs on a worker (ParallelsRunner): the first parallels are
// listed while the rest are aligned, Escape abandons it. Activating a row
// (double-click or Enter) hands its parallel to whoever shows records.
class FrmParallels : public TamvexForm {
    Q_OBJECT
public:
    // Where the collection is: its files and the kept index (may be null),
    // asked for at every search.
    struct Source {
        std::function<DatabaseLocation()> location;
        std::function<TermIndexRegistry *()> index;
    };
    FrmParallels(Source source, QWidget *owner = nullptr);
    ~FrmParallels() override;

    // The counted characters (punctuation, symbols and blanks aside) a
    // passage of the window may have.
    static constexpr int MinPassage = 4;
    static constexpr int MaxPassage = 300;

    // Puts passage in the box and looks for it, when it has MinPassage to
    // MaxPassage counted characters; otherwise the count line says what a
    // passage needs and false is returned. Shows the window.
    bool lookFor(const QString &passage);
    // Stops the search under way; the list keeps what it found.
    void abandon();
    // Abandons and waits for the worker (before the collection's index goes).
    void abandonAndWait();
    bool isSearching() const;
    void setVariantsOn(bool on);

    // Writes the rows on view, in their order, to path (CSV or TSV as the
    // name says, else as chosen), with a header row in the reader's
    // language. A failure is shown; false then.
    bool exportTo(const QString &path, ConcordanceFormat chosen = ConcordanceFormat::Tsv);
    QFileDialog *openExportDialog();
    // As a double-click on the row.
    void activateRow(int row);

    QLineEdit *passageBox() const { return m_passage; }
    QCheckBox *variantsBox() const { return m_variants; }
    QSpinBox *identityBox() const { return m_identity; }
    QComboBox *sortBox() const { return m_sort; }
    QLabel *countLabel() const { return m_count; }
    QTableView *parallelList() const { return m_list; }
    const ParallelsModel *model() const { return m_model; }

Q_SIGNALS:
    void parallelActivated(const Parallel &parallel);
    // A search ended (found, none, failed or abandoned).
    void searchEnded();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void start();
    void found(quint64 generation, const std::vector<Parallel> &parallels);
    void finished(quint64 generation, const ParallelOutcome &outcome);
    std::shared_ptr<const VariantTable> variantTable();
    QString shownPassage() const;

    Source m_source;
    ParallelsModel *m_model = nullptr;
    ParallelsRunner *m_runner = nullptr;
    QLineEdit *m_passage = nullptr;
    QCheckBox *m_variants = nullptr;
    QSpinBox *m_identity = nullptr;
    QPushButton *m_find = nullptr;
    QLabel *m_count = nullptr;
    QComboBox *m_sort = nullptr;
    QPushButton *m_export = nullptr;
    QTableView *m_list = nullptr;
    QLabel *m_legend = nullptr;
    quint64 m_generation = 0;
    QString m_looking; // the passage of the search under way or shown
    std::shared_ptr<const VariantTable> m_table;
};
