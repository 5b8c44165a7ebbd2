/*
 * Lets the running program switch to another collection. A chosen path is first reduced to the
 * folder that holds jst.mdb, and that folder is remembered among the recent ones. A deferred step
 * then points the program folder and the connection string at it and replaces the main window.
 * chooseAndOpen asks with a file dialog and calls open only once collectionFolder accepts the
 * choice.
 */
#include "collectionswitch.h"

#include "forms.h"
#include "messagebox.h"
#include "modtamvex.h"
#include "programfolder.h"
#include "recentcollections.h"
#include "tamvexform.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace CollectionSwitch {

QString collectionFolder(const QString &path)
{
    const QFileInfo info(path);
    // A file path gives its own folder, so a folder and its jst.mdb lead to the same place; the
    // empty check keeps an empty path from naming any folder.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    return !path.isEmpty() && QFileInfo(folder + QStringLiteral("/jst.mdb")).isFile() ? folder : QString();
}

void open(const QString &folder)
{
    RecentCollections::remember(folder);
    // Deferred to the event loop so that the caller, which may belong to the window about to be
    // unloaded, has returned before that window goes.
    QTimer::singleShot(0, qApp, [folder] {
        setProgramFolderOverride(folder);
        modTamvex::ConnectionString = modTamvex::makeConnectionString(folder);
        // The start screen holds the program open while the main window is
        // swapped, as it does at start; the new window's first record
        // display unloads it again.
        Forms::instance(QStringLiteral("FrmIni"))->Load();
        if (TamvexForm *main = Forms::existing(QStringLiteral("FrmTamvexMain")))
            main->Unload();
        Forms::instance(QStringLiteral("FrmTamvexMain"))->Show();
    });
}

void chooseAndOpen(QWidget *parent)
{
    QFileDialog dialog(parent, QCoreApplication::translate("CollectionSwitch", "Open a collection (its folder or its jst.mdb)"),
                       ProgramFolder());
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setNameFilter(QCoreApplication::translate("CollectionSwitch", "Collection database (jst.mdb *.mdb)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString chosen = dialog.selectedFiles().first();
    const QString folder = collectionFolder(chosen);
    if (folder.isEmpty()) {
        MessageBox::show(QCoreApplication::translate("CollectionSwitch", "There is no collection at '%1': the folder holds no jst.mdb.")
                             .arg(chosen));
        return;
    }
    open(folder);
}
}
