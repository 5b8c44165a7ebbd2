/*
 * Replaces the web view's own context menu with one built afresh at each right click. Its entries
 * are enabled or not for the page's selection at that moment. The zoom and print entries call
 * hooks the owner passes in. Entries registered with addAction are held by weak pointers and added
 * after one separator, and any that have since been deleted are skipped.
 */
#include "pagecontextmenu.h"

#include "citation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMenu>
#include <QWebEngineView>

PageContextMenu::PageContextMenu(QWebEngineView *view, Hooks hooks)
    : QObject(view), m_view(view), m_hooks(std::move(hooks))
{
    // With the custom policy, the view emits customContextMenuRequested instead of showing the
    // browser's menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu *menu = makeMenu(m_view);
        // Each right click makes a new menu, and deleting it on close keeps the menus from piling
        // up under the view.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // at is in the view's coordinates; popup needs global ones.
        menu->popup(m_view->mapToGlobal(at));
    });
}

void PageContextMenu::addAction(QAction *action)
{
    m_added.append(action);
}

QMenu *PageContextMenu::makeMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    // The selection is read once, when the menu is made, so the menu reflects the page at the
    // moment of the click.
    const bool selected = m_view->hasSelection();
    QAction *copy = menu->addAction(tr("Copy"), m_view, [view = m_view] { view->triggerPageAction(QWebEnginePage::Copy); });
    copy->setShortcut(QKeySequence::Copy);
    copy->setEnabled(selected);
    QAction *cite = menu->addAction(tr("Copy with source"), this, &PageContextMenu::copyWithSource);
    // A citation also needs the record's title, so with no record shown the entry is disabled.
    cite->setEnabled(selected && !m_hooks.title().isEmpty());
    menu->addAction(tr("Select all"), m_view, [view = m_view] { view->triggerPageAction(QWebEnginePage::SelectAll); })
        ->setShortcut(QKeySequence::SelectAll);
    menu->addSeparator();
    menu->addAction(tr("Zoom in"), this, m_hooks.zoomIn)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Equal));
    menu->addAction(tr("Zoom out"), this, m_hooks.zoomOut)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    menu->addAction(tr("Actual size"), this, m_hooks.zoomReset)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    menu->addSeparator();
    menu->addAction(tr("Print…"), this, m_hooks.print)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // The separator comes only before the first added entry still alive, so no trailing separator
    // appears when every added action is gone.
    bool separated = false;
    for (const QPointer<QAction> &action : m_added) {
        if (!action)
            continue;
        if (!separated)
            menu->addSeparator();
        separated = true;
        menu->addAction(action);
    }
    return menu;
}

void PageContextMenu::copyWithSource() const
{
    // When citeWithSource gives an empty text, the clipboard keeps what it held.
    const QString text = citeWithSource(m_view->selectedText(), m_hooks.title());
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}
