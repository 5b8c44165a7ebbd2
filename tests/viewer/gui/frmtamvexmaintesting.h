#pragma once

// The main window's fields, for tests that set up or check what a step left
// in them.

#include "frmtamvexmain.h"
#include "searchrun.h"

#include <QTest>

class FrmTamvexMainTesting {
public:
    static int TermIndex(const FrmTamvexMain *main) { return main->TermIndex; }
    static QString &LastMode(FrmTamvexMain *main) { return main->LastMode; }
    static QString &LastHistoryEntry(FrmTamvexMain *main) { return main->LastHistoryEntry; }
    static QString &TempPagePath(FrmTamvexMain *main) { return main->TempPagePath; }
    static SearchEnd lastEnd(const FrmTamvexMain *main) { return main->m_lastEnd; }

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
