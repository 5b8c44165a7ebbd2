#include "importactions.h"

#include "collectionswitch.h"
#include "frmimport.h"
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

QList<QAction *> install(QWidget *window)
{
    auto *import = new QAction(QCoreApplication::translate("ImportActions", "Import books…"), window);
    import->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    QObject::connect(import, &QAction::triggered, window, [] { showImportWindow(); });
    auto *open = new QAction(QCoreApplication::translate("ImportActions", "Open collection…"), window);
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    QObject::connect(open, &QAction::triggered, window, [window] { CollectionSwitch::chooseAndOpen(window); });
    auto *recent = new QAction(QCoreApplication::translate("ImportActions", "Recent collections"), window);
    auto *menu = new QMenu(window);
    recent->setMenu(menu);
    // Filled when shown, so that it lists what is remembered now.
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        menu->clear();
        for (const QString &folder : RecentCollections::load())
            menu->addAction(QDir::toNativeSeparators(folder), menu, [folder] { CollectionSwitch::open(folder); });
        if (menu->isEmpty())
            menu->addAction(QCoreApplication::translate("ImportActions", "(none yet)"))->setEnabled(false);
    });
    for (QAction *action : {import, open})
        action->setShortcutContext(Qt::WindowShortcut);
    window->addActions({import, open});
    return {import, open, recent};
}
}
