#pragma once

#include <QList>

class QAction;
class QWidget;

// The import's entries in a window: «匯入書籍…» (Ctrl+I), «開啟資料庫…»
// (Ctrl+O) and the collections opened last. Keys no control of the window
// uses; the same actions serve a context menu.
namespace ImportActions {

// Adds the actions to window (their keys work anywhere in it) and returns
// them in menu order; the last holds the submenu of recent collections.
QList<QAction *> install(QWidget *window);

// Opens the import window (a window of its own); when books went in, the
// collection they went into is opened.
void showImportWindow();
}
