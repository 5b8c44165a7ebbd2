#pragma once

#include <QList>

class QAction;
class QWidget;

// The import's entries in a window: «匯入書籍…» (Ctrl+I) and «開啟資料庫…»
// (Ctrl+O: the collections opened last, then the choice of another). Keys
// no control of the window uses.
namespace ImportActions {

// Adds the two key actions to window (their keys work anywhere in it) and
// returns the entries for a context menu: «匯入書籍…», and «開啟資料庫…»
// with the recent collections and the choice of another as its submenu.
QList<QAction *> install(QWidget *window);

// Opens the import window (a window of its own); when books went in, the
// collection they went into is opened.
void showImportWindow();
}
