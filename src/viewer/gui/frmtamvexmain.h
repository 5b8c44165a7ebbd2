#pragma once

#include "databaselocation.h"
#include "highlightedpagewriter.h"
#include "listedsearch.h"
#include "resultrow.h"
#include "pagemark.h"
#include "tamvexform.h"
#include "windowlayout.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

class BackgroundSearch;
class DistributionLink;
class ListNarrowing;
class FrmConcordance;
class GraphicalButton;
class QComboBox;
class QLabel;
class QWebEngineView;
class ResultGrid;
class KeyPreview;
class PageHitView;
class ConfinedPageView;
class PageContextMenu;
class PagePrinter;
class PageZoom;
class QAction;
struct ConcordanceOutcome;
struct DatabaseLocation;
struct SearchOutcome;
enum class SearchMode;
enum class SearchEnd;
class TermIndexRegistry;
class VariantSwitch;
class ExtendedSwitch;
class VariantTable;

// The working window: query box with its history, search button,
// record-number label, result list and the browser that shows the help page
// and then the highlighted page of the current record.
class FrmTamvexMain : public TamvexForm {
    Q_OBJECT
public:
    FrmTamvexMain();
    ~FrmTamvexMain() override;

    // Controls, by the names the program gives them.
    QComboBox *TxtQuery() const { return m_TxtQuery; }
    QWebEngineView *LblDesc() const { return m_LblDesc; }
    GraphicalButton *Command1() const { return m_Command1; }
    ResultGrid *Grd1() const { return m_Grd1; }
    QLabel *ct() const { return m_ct; }
    // The variant search switch (F8) and its badge.
    VariantSwitch *variants() const { return m_variants; }
    // The extended query switch (F6) and its badge.
    ExtendedSwitch *extended() const { return m_extended; }
    // The displayed page's hits (F3, Shift+F3), its count and hit map.
    PageHitView *pageHits() const { return m_pageHits; }
    // The distribution of the listed search (F10) and the list narrowed to
    // chosen folders.
    DistributionLink *distribution() const { return m_distribution; }
    ListNarrowing *narrowing() const { return m_narrowing; }
    // The number of listed records and the listed query, in both layouts.
    QLabel *recordCount() const { return m_count; }
    // The page's and the list's zoom (Ctrl+=, Ctrl+-, Ctrl+0, Ctrl+wheel).
    PageZoom *zoom() const { return m_zoom; }
    // Ctrl+P: prints the page as shown.
    PagePrinter *pagePrinter() const { return m_pagePrinter; }
    // The page's context menu.
    PageContextMenu *pageMenu() const { return m_pageMenu; }
    // Adds an entry at the end of the page's context menu, after the
    // program's own; the caller keeps the action (e.g. «匯入書籍…»).
    void addPageAction(QAction *action);

    // F11: the fixed layout <-> the reader's layout (framed, movable,
    // resizable; the list and the page grow with the window). The choice is
    // kept for the next start.
    void toggleLayout();
    WindowLayout layout() const { return m_layout; }
    // F1: shows the help page in the page area; F1 again, or Escape, shows
    // the record again.
    void toggleHelp();
    bool isShowingHelp() const { return m_showingHelp; }

    // Operations.
    void Command1_Click();
    void Form_KeyDown(int keyCode, int shift);
    void ShowRowToolTip(double x, double y);
    void Grd1_MouseMove(int button, int shift, double x, double y);
    // Searches the query box text in the database that ConnectionString
    // names. Rows found: the list is bound to them with the search captions,
    // row 1 and column 1 become current, the list gets the focus (for a
    // list-all search only when it is on show, and it ends scrolled to its
    // top), LastMode becomes the search's mode and the record is displayed
    // last of all. No row: the no-result message is shown and the list, its
    // current row and LastMode stay as they were. A failure is shown once
    // and leaves LastMode as it was; then false is returned.
    // The search runs on the window's runner. One that ends within a moment
    // has shown its ending when RunSearch returns; a longer one shows it
    // when it ends (isSearching() until then), while the window goes on
    // taking events. Escape, a new search or closing the window abandons
    // it, and an abandoned search shows nothing and changes nothing. The
    // load step's search, made before the window is on screen, is waited
    // for to its end.
    bool RunSearch();
    // A search started by RunSearch, or a concordance read (F9), has not
    // shown its ending yet.
    bool isSearching() const;
    // The search whose rows the list holds (empty before the first).
    const ListedSearch &listedSearch() const { return m_listed; }
    // Shows the record of the list's current row. Virtual so that tests can
    // see every display and what the window held at that moment.
    virtual void Grd1_RowColChange();
    void TxtQuery_GotFocus();
    void TxtQuery_KeyPress(int &keyAscii);

    // Makes the record of a result row current and shows its page, where
    // the concordance window found an occurrence of the terms.
    // occurrence is the place of the hit among the term occurrences in the
    // record's content (from 0), hit the text it matched and sameHit its
    // place among the occurrences of that same text (from 0). The content
    // is plain text and the page is marked up, so the page's current hit
    // becomes its sameHit-th mark of that text (the last one when the page
    // has fewer; none, and the view at the top, when it has none).
    void showRecordAtOccurrence(int row, int occurrence, const QString &hit = QString(), int sameHit = -1);

    // The collection the window searches, and its term index (null when
    // the window is unloaded).
    DatabaseLocation collectionLocation() const { return searchLocation(); }
    TermIndexRegistry *termIndex() const { return m_index.get(); }
    // Shows a record's page marked by mark, its first mark the page's
    // current hit: a place found in any record of the collection. When the
    // list holds the record (subject and page path), its row becomes
    // current; otherwise the list stays as it is. terms: what the marks
    // count in.
    void showMarkedPage(const QString &subject, const QString &pagePath, const QStringList &terms,
                        const PageMarking &mark);

    // The page the browser was last asked to show (a file path; empty for
    // the empty page).
    const QString &navigatedPath() const { return m_navigated; }

Q_SIGNALS:
    // The window is unloading (or going): whatever reads its collection
    // through termIndex() stops now.
    void unloading();

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Reads and sets the fields below in tests.
    friend class FrmTamvexMainTesting;

    // What a search or a concordance read is for, until it reports.
    struct PendingSearch {
        quint64 generation = 0;
        ListedSearch search;
        std::optional<QString> historyEntry; // the search button's captured text
        bool firstRowsShown = false;          // the list holds the first rows of its result
    };
    enum class ConcordancePurpose { Open, Follow };
    struct PendingConcordance {
        quint64 generation = 0;
        QString query;
        ConcordancePurpose purpose = ConcordancePurpose::Open;
    };

    void createControls();
    void applyLayout(WindowLayout layout);
    void placeFixed();
    void placeReader();
    // What the count of listed records says: all of them, nothing yet (the
    // first rows of a search still running), or the rows listed so far of
    // a search that was stopped.
    enum class CountOf { AllRows, NotYet, RowsSoFar };
    void setCount(CountOf what);
    void updateCount();
    void returnFromHelp();
    // Shows the page a writing of the highlighted page reports.
    void showWrittenPage(const HighlightReport &report);
    QString helpPath() const;
    void navigate(const QString &path);
    void printCurrentRow();
    void resetQueryList();
    DatabaseLocation searchLocation() const;
    bool startSearch(std::optional<QString> historyEntry);
    void searchFinished(quint64 generation, const SearchOutcome &outcome);
    void searchFirstRows(quint64 generation, const SearchOutcome &outcome);
    // whole: the rows are the search's whole result (else its first rows).
    void showRows(const SearchOutcome &outcome, const ListedSearch &search, bool whole);
    bool completeRows(const SearchOutcome &outcome);
    void followListedSearch();
    void finishListAll();
    void bindRows(const ResultRows &rows);
    void openConcordance();
    void readConcordance(ConcordancePurpose purpose);
    void concordanceFinished(quint64 generation, const ConcordanceOutcome &outcome);
    void showConcordanceLine(int row, const QString &subject, const QString &htm, int occurrence, const QString &hit,
                             int sameHit);

    QComboBox *m_TxtQuery = nullptr;
    QWebEngineView *m_LblDesc = nullptr;
    ConfinedPageView *m_pageGuard = nullptr;
    PageHitView *m_pageHits = nullptr;
    QString m_workFolder;
    GraphicalButton *m_Command1 = nullptr;
    ResultGrid *m_Grd1 = nullptr;
    QLabel *m_ct = nullptr;
    QLabel *m_panel = nullptr;
    QLabel *m_count = nullptr;
    PageZoom *m_zoom = nullptr;
    PagePrinter *m_pagePrinter = nullptr;
    PageContextMenu *m_pageMenu = nullptr;
    WindowLayout m_layout = WindowLayout::Fixed;
    CountOf m_countOf = CountOf::AllRows;
    // The record page on show, for the way back from the help page.
    struct ShownRecord {
        QString path;
        QList<PageMark> marks;
        QStringList terms;
    };
    ShownRecord m_shown;
    bool m_showingHelp = false;

    // Fields, by the names the program gives them.
    int TermIndex = 0; // term clauses of the last search's statement
    std::optional<SearchMode> LastMode; // mode of the last search that found rows (searchModeText names it)
    QString LastHistoryEntry;
    QString TempPagePath;

    KeyPreview *m_keyPreview = nullptr;
    VariantSwitch *m_variants = nullptr;
    ExtendedSwitch *m_extended = nullptr;
    // The collection's term index, built in the background while the
    // window is loaded and kept in the tmp folder for later starts.
    std::unique_ptr<TermIndexRegistry> m_index;
    QString m_navigated;
    BackgroundSearch *m_search = nullptr;
    std::optional<PendingSearch> m_pending;          // the latest search started, until it reports
    std::optional<PendingConcordance> m_pendingLines; // the latest concordance read, until it reports
    ListedSearch m_listed;
    SearchEnd m_lastEnd{}; // how the latest search this window showed ended
    // Shown while a long search is under way.
    QLabel *m_searching = nullptr;
    // The concordance (F9) of the listed search.
    QPointer<FrmConcordance> m_concordance;
    ListNarrowing *m_narrowing = nullptr;
    DistributionLink *m_distribution = nullptr;
};
