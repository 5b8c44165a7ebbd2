#pragma once

#include <QString>

class QWidget;

// Opening another collection in the running program: every file is then
// found in its folder, as if the program lay there, and the main window
// is made anew on it (its load step lists every record).
namespace CollectionSwitch {

// The collection folder a path names: the folder itself or the folder of
// its jst.mdb; empty when it holds no jst.mdb.
QString collectionFolder(const QString &path);

// Switches to the collection in folder and remembers it among the recent
// ones. The main window is replaced once control is back in the event loop.
void open(const QString &folder);

// Asks the reader for a collection (its folder or its jst.mdb) and opens
// it; tells the reader when the choice holds no collection.
void chooseAndOpen(QWidget *parent);
}
