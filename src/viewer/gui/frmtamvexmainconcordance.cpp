// The main window's side of the concordance (F9): its lines read on the
// runner for the listed search, and a line's record shown at its occurrence.

#include "frmtamvexmain.h"

#include "backgroundsearch.h"
#include "concordancerow.h"
#include "frmconcordance.h"
#include "messagebox.h"
#include "pagehitview.h"
#include "resultgrid.h"

void FrmTamvexMain::openConcordance()
{
    if (!m_concordance) {
        m_concordance = new FrmConcordance(this);
        connect(m_concordance, &FrmConcordance::lineActivated, this, &FrmTamvexMain::showConcordanceLine);
        connect(m_concordance, &FrmConcordance::widthChanged, this, [this] { readConcordance(ConcordancePurpose::Open); });
        connect(m_concordance, &FrmConcordance::abandonWanted, m_search, &BackgroundSearch::abandonConcordances);
    }
    readConcordance(ConcordancePurpose::Open);
}

// Reads the concordance of the listed search on the runner, after any
// search still under way (one read of the collection at a time).
void FrmTamvexMain::readConcordance(ConcordancePurpose purpose)
{
    m_search->abandonConcordances(); // the reader's previous wish
    m_pendingLines = PendingConcordance{m_search->nextGeneration(), m_listed.query, purpose};
    m_concordance->beginRead(m_listed.query);
    const auto wait = isVisible() ? BackgroundSearch::Wait::Moment : BackgroundSearch::Wait::ToTheEnd;
    m_search->concordance(searchLocation(), m_listed.query, m_concordance->readWidth(), m_listed.variants,
                          m_listed.extended, m_index.get(),
                          wait);
}

void FrmTamvexMain::concordanceFinished(quint64 generation, const ConcordanceOutcome &outcome)
{
    if (!m_pendingLines || m_pendingLines->generation != generation || !m_concordance)
        return;
    const PendingConcordance done = std::move(*m_pendingLines);
    m_pendingLines.reset();
    m_concordance->showRead(done.query, outcome,
                            done.purpose == ConcordancePurpose::Follow ? FrmConcordance::Tell::InWindow
                                                                       : FrmConcordance::Tell::ByMessage);
}

void FrmTamvexMain::showConcordanceLine(int row, const QString &subject, const QString &htm, int occurrence,
                                        const QString &hit, int sameHit)
{
    const int listed = concordanceRow(*m_Grd1, row, subject, htm);
    if (listed == 0) {
        // A line of an earlier search whose record the list no longer holds.
        MessageBox::show(tr("The record «%1» is not among the listed records: search for its terms again to go to it.")
                             .arg(subject));
        return;
    }
    showRecordAtOccurrence(listed, occurrence, hit, sameHit);
}

void FrmTamvexMain::showRecordAtOccurrence(int row, int occurrence, const QString &hit, int sameHit)
{
    if (row < 1 || row >= m_Grd1->Rows())
        return;
    if (row == m_Grd1->Row())
        Grd1_RowColChange();
    else
        m_Grd1->setRow(row);
    // The content's occurrence, found among the page's marks by its text;
    // without its text, its place among all occurrences.
    if (!hit.isEmpty())
        m_pageHits->goToOccurrence(hit, sameHit);
    else
        m_pageHits->goTo(occurrence);
    Show();
    m_Grd1->SetFocus();
}
