#pragma once

class FrmTamvexMain;
class QAction;

// The parallels' entry in the main window: «找相似段落» (F12, a key no
// other part of the window uses), in the page's context menu and as a key
// anywhere in the window. It opens the parallels window (one, owned by the
// main window) and looks for the page's selection when it has 4 to 300
// characters besides punctuation and blanks; otherwise the window waits
// for a passage to be typed. A parallel activated there is shown in the
// main window's page with its span as the current hit.
namespace ParallelActions {

// Adds the key action to window and returns the entry for the page's
// context menu (the same action).
QAction *install(FrmTamvexMain *window);
}
