#include "importactions.h"

#include "collectionswitch.h"
#include "frmimport.h"
#include "programfolder.h"
#include "recentcollections.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace {

QPointer<FrmImport> &importWindow()
{
    static QPointer<FrmImport> window;
    return window;
}
}

namespace ImportActions {

void showImportWindow()
{
    if (!importWindow()) {
        // Without a parent: opening the collection replaces the main window.
        auto *window = new FrmImport;
        window->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(window, &FrmImport::importFinished, window, [window](const ImportReport &report) {
            const bool booksIn = report.count(FileOutcome::Imported) + report.count(FileOutcome::Replaced)
                    + report.count(FileOutcome::Unchanged) > 0;
            if (report.failure || !booksIn)
                return;
            CollectionSwitch::open(report.collection);
            // What was skipped stays in view; otherwise the window's work is done.
            if (report.count(FileOutcome::Skipped) == 0 && !report.cancelled)
                window->accept();
        });
        importWindow() = window;
    }
    importWindow()->show();
    importWindow()->raise();
    importWindow()->activateWindow();
}

// The collections opened last, then the choice of another one.
void fillOpenMenu(QMenu *menu, QWidget *window)
{
    menu->clear();
    for (const QString &folder : RecentCollections::load())
        menu->addAction(QDir::toNativeSeparators(folder), menu, [folder] { CollectionSwitch::open(folder); });
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->addAction(QCoreApplication::translate("ImportActions", "Another collection (its folder or jst.mdb)…"), window,
                    [window] { CollectionSwitch::chooseAndOpen(window); });
}

QList<QAction *> install(QWidget *window)
{
    // The collection the window shows is one to come back to.
    if (const QString shown = CollectionSwitch::collectionFolder(ProgramFolder()); !shown.isEmpty())
        RecentCollections::remember(shown);
    auto *import = new QAction(QCoreApplication::translate("ImportActions", "Import books…"), window);
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    QObject::connect(import, &QAction::triggered, window, [] { showImportWindow(); });
    // «開啟資料庫…» lists the collections opened last and lets the reader
    // choose another; as a menu entry it opens that list as its submenu.
    auto *open = new QAction(QCoreApplication::translate("ImportActions", "Open collection…"), window);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    auto *menu = new QMenu(window);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, window] { fillOpenMenu(menu, window); });
    QObject::connect(open, &QAction::triggered, window, [window, menu] {
        if (RecentCollections::load().isEmpty())
            CollectionSwitch::chooseAndOpen(window);
        else
            menu->popup(window->mapToGlobal(window->rect().center()));
    });
    for (QAction *action : {import, open})
        action->setShortcutContext(Qt::WindowShortcut);
    window->addActions({import, open});
    auto *recent = new QAction(QCoreApplication::translate("ImportActions", "Open collection…"), window);
    recent->setMenu(menu);
    return {import, recent};
}
}
