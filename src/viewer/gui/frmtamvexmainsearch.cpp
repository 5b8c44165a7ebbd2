// The main window's searches: started on the runner, their first rows and
// their ending shown in the list and the page.

#include "frmtamvexmain.h"

#include "backgroundsearch.h"
#include "distributionlink.h"
#include "extendedswitch.h"
#include "frmconcordance.h"
#include "listnarrowing.h"
#include "messagebox.h"
#include "modtamvex.h"
#include "queryplan.h"
#include "resultgrid.h"
#include "searchrun.h"
#include "termindexregistry.h"
#include "variantswitch.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
const QString kSearchHeader = QStringLiteral(u" 內容標題 或 查詢結果");
const QString kPathHeader = QStringLiteral(u"位置");
}

bool FrmTamvexMain::RunSearch()
{
    return startSearch(std::nullopt);
}

bool FrmTamvexMain::isSearching() const
{
    return m_pending.has_value() || m_pendingLines.has_value();
}

bool FrmTamvexMain::startSearch(std::optional<QString> historyEntry)
{
    m_TxtQuery->setEditText(trimBlanks(m_TxtQuery->currentText()));
    // What was searched, though the reader may type on while it runs.
    ListedSearch search;
    search.query = m_TxtQuery->currentText();
    search.plan = m_variants->plan(search.query);
    search.variants = m_variants->markingTable(); // F8 may come while it runs
    bool malformed = false;
    search.extended = m_extended->read(search.query, search.variants, m_TxtQuery->lineEdit(), &malformed);
    if (malformed)
        return false; // told; the list stays as it was
    TermIndex = search.plan.clauseCount;
    const DatabaseLocation location = searchLocation();
    if (!m_index)
        m_index = std::make_unique<TermIndexRegistry>(location.tmpFolder, IndexBuilding::InBackground);
    // A search still under way is the reader's previous wish: this one
    // replaces it. Its report comes as abandoned and is not this one's.
    m_search->abandon();
    m_pending = PendingSearch{m_search->nextGeneration(), search, std::move(historyEntry)};
    m_lastEnd = SearchEnd::Cancelled; // until this one has ended
    // The load step's search runs before the window is on screen, which
    // can take no events: it is waited for to its end.
    const auto wait = isVisible() ? BackgroundSearch::Wait::Moment : BackgroundSearch::Wait::ToTheEnd;
    if (search.extended)
        m_search->search(ExtendedSwitch::search(search.extended, search.query, location, m_index.get()), wait);
    else
        m_search->search(search.plan, location, m_index.get(), wait);
    return m_lastEnd != SearchEnd::Failed;
}

void FrmTamvexMain::searchFinished(quint64 generation, const SearchOutcome &outcome)
{
    if (!m_pending || m_pending->generation != generation)
        return; // one this window replaced or abandoned
    const PendingSearch done = std::move(*m_pending);
    m_pending.reset();
    // Its first rows on show, the search did not run to its end: they stay,
    // and the count says so.
    if (done.firstRowsShown && outcome.end != SearchEnd::Rows)
        setCount(CountOf::RowsSoFar);
    if (outcome.end != SearchEnd::Cancelled)
        m_lastEnd = outcome.end;
    switch (outcome.end) {
    case SearchEnd::Cancelled:
        return; // abandoned: shows and changes nothing
    case SearchEnd::Failed:
        MessageBox::showFailure(outcome.failure);
        return; // the search button records nothing
    case SearchEnd::NoRows:
        MessageBox::show(outcome.message);
        break;
    case SearchEnd::Rows:
        if (!done.firstRowsShown || !completeRows(outcome))
            showRows(outcome, done.search, true);
        break;
    }
    // The search button's query goes into the history once its search ran
    // to an end, found or not; a repeat of the last recorded one does not.
    if (done.historyEntry && LastHistoryEntry != *done.historyEntry) {
        m_TxtQuery->addItem(done.search.query);
        LastHistoryEntry = *done.historyEntry;
    }
}

// The database the start screen's connection string names, read at every
// search, and the work folder (the program folder's tmp folder) for the
// kept term index.
DatabaseLocation FrmTamvexMain::searchLocation() const
{
    return DatabaseLocation{modTamvex::dataSourceOf(modTamvex::ConnectionString), m_workFolder};
}

void FrmTamvexMain::searchFirstRows(quint64 generation, const SearchOutcome &outcome)
{
    if (!m_pending || m_pending->generation != generation || outcome.end != SearchEnd::Rows)
        return;
    m_pending->firstRowsShown = true;
    showRows(outcome, m_pending->search, false);
}

// The whole result of a search whose first rows are on show: the rows
// beyond them join the list, which keeps its current row, and the page on
// show stays. False (nothing done) when the result does not begin with the
// rows on show.
bool FrmTamvexMain::completeRows(const SearchOutcome &outcome)
{
    const ResultRows &shown = m_Grd1->DataSource();
    if (outcome.rows.size() < shown.size())
        return false;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].subject != outcome.rows[i].subject || shown[i].htm != outcome.rows[i].htm)
            return false;
    m_Grd1->extendDataSource(outcome.rows);
    setCount(CountOf::AllRows);
    followListedSearch();
    return true;
}

void FrmTamvexMain::showRows(const SearchOutcome &outcome, const ListedSearch &search, bool whole)
{
    m_Grd1->setDataSource(outcome.rows);
    m_Grd1->setTextArray(0, kSearchHeader);
    m_Grd1->setTextArray(1, kPathHeader);
    m_Grd1->setRow(1);
    m_Grd1->setCol(1);
    if (search.plan.mode == SearchMode::ListAll)
        finishListAll();
    else
        m_Grd1->SetFocus();
    // An extended query's rows are listed as an all-terms search lists them.
    LastMode = search.extended ? SearchMode::AllTerms : search.plan.mode;
    m_listed = search;
    m_narrowing->listed();
    setCount(whole ? CountOf::AllRows : CountOf::NotYet);
    Grd1_RowColChange();
    if (whole)
        followListedSearch();
}

// The windows that show the listed search follow it.
void FrmTamvexMain::followListedSearch()
{
    // An open concordance follows the listed search, and so does one still
    // being read for the search listed before (F9 while this one ran).
    if (m_concordance && (m_concordance->isVisible() || m_pendingLines))
        readConcordance(m_pendingLines ? m_pendingLines->purpose : ConcordancePurpose::Follow);
    m_distribution->follow();
}

// The list narrowed, or whole again: row 1 current and shown, the search's
// captions and mode as they were.
void FrmTamvexMain::bindRows(const ResultRows &rows)
{
    m_Grd1->setDataSource(rows);
    m_Grd1->setTextArray(0, kSearchHeader);
    m_Grd1->setTextArray(1, kPathHeader);
    m_Grd1->setRow(1);
    m_Grd1->setCol(1);
    m_Grd1->SetFocus();
    updateCount();
    Grd1_RowColChange();
}

void FrmTamvexMain::finishListAll()
{
    // The first list-all runs while the window is still being loaded; a
    // focus request then would go to a window that is not on screen. A
    // list-all's terms text is empty, which no title is below: row 1 stays.
    if (m_Grd1->Visible())
        m_Grd1->SetFocus();
    m_Grd1->setRow(1);
    m_Grd1->scrollToFirstRecord();
}
