/*
 * Adds the "Find similar passages" action (F12) to the main window. On each trigger it finds or
 * creates the one parallels window, which is a direct child of the main window, copies the main
 * window's variant switch into it and looks for the trimmed page selection. Activating a parallel
 * opens its record's page with the found text marked. When the main window unloads, the search is
 * stopped and waited for before the window unloads.
 */
#include "parallelactions.h"

#include "frmparallels.h"
#include "frmtamvexmain.h"
#include "parallelpagemarking.h"
#include "variantswitch.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineView>

namespace {

FrmParallels *parallelsWindow(FrmTamvexMain *main)
{
    // Only a direct child is looked for, so the same window is reused on every trigger.
    if (auto *existing = main->findChild<FrmParallels *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    // The source functions hold a QPointer rather than the raw main window and ask it for the
    // location and term index at each search.
    const QPointer<FrmTamvexMain> owner(main);
    auto *window = new FrmParallels(FrmParallels::Source{[owner] { return owner->collectionLocation(); },
                                                         [owner] { return owner->termIndex(); }},
                                    main);
    QObject::connect(window, &FrmParallels::parallelActivated, main, [owner](const Parallel &p) {
        owner->showMarkedPage(p.subject, p.htm, {p.text}, [p](QByteArrayView page, QList<PageMark> *marks) {
            // The page is marked by the parallel's own text and its sameBefore, so the span shown
            // is the one the search found.
            return markPageParallel(page, p.text, p.sameBefore, marks);
        });
    });
    // No worker may outlive the term index it reads.
    QObject::connect(main, &FrmTamvexMain::unloading, window, [window] {
        // The worker is joined before Unload, so it is no longer reading the term index when the
        // main window lets it go.
        window->abandonAndWait();
        window->Unload();
    });
    return window;
}
}

namespace ParallelActions {

QAction *install(FrmTamvexMain *window)
{
    auto *find = new QAction(QCoreApplication::translate("ParallelActions", "Find similar passages"), window);
    find->setShortcut(QKeySequence(Qt::Key_F12));
    // WindowShortcut makes F12 work from any widget in the main window, not only the page.
    find->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(find, &QAction::triggered, window, [window] {
        FrmParallels *parallels = parallelsWindow(window);
        parallels->setVariantsOn(window->variants()->isOn());
        // The selection is trimmed before the length check; an empty or short selection leaves the
        // window open and waiting for typing.
        parallels->lookFor(window->LblDesc()->selectedText().trimmed());
    });
    window->addAction(find);
    return find;
}
}
