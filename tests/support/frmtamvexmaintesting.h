#pragma once

// The main window's fields, for tests that set up or check what a step left
// in them.

#include "backgroundsearch.h"
#include "frmtamvexmain.h"
#include "queryplan.h"
#include "searchrun.h"

#include <QTest>

class FrmTamvexMainTesting {
public:
    static int TermIndex(const FrmTamvexMain *main) { return main->TermIndex; }
    // LastMode by the name the program gives the mode; empty before the
    // first search that found rows.
    static QString LastMode(const FrmTamvexMain *main)
    {
        return main->LastMode ? searchModeText(*main->LastMode) : QString();
    }
    static void setLastMode(FrmTamvexMain *main, std::optional<SearchMode> mode) { main->LastMode = mode; }
    static QString &LastHistoryEntry(FrmTamvexMain *main) { return main->LastHistoryEntry; }
    static QString &TempPagePath(FrmTamvexMain *main) { return main->TempPagePath; }
    static SearchEnd lastEnd(const FrmTamvexMain *main) { return main->m_lastEnd; }
    // The runner, and the generation of the search the window waits for
    // (0: none), so that a test can hand in what the runner would report.
    static BackgroundSearch *runner(FrmTamvexMain *main) { return main->m_search; }
    static quint64 pendingGeneration(const FrmTamvexMain *main) { return main->m_pending ? main->m_pending->generation : 0; }

    // Takes events until the search or concordance read the window started
    // last has shown its ending (at once when it ended within its start
    // call). False when it is still running after timeoutMs.
    static bool waitForSearch(const FrmTamvexMain *main, int timeoutMs = 60000)
    {
        for (int waited = 0; main->isSearching() && waited < timeoutMs; waited += 10)
            QTest::qWait(10);
        return !main->isSearching();
    }
};
