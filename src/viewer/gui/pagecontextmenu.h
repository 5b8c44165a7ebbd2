#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class QWebEngineView;

// The page's own context menu, in the reader's language, holding what a
// reader of one page per record needs: Copy, Copy with source (the
// selection followed by the record's title), Select all, the zoom steps and
// Print. None of the browser's own entries (Back, Forward, Reload, View
// source, Save page, Inspect): they would leave the program's page.
// Other parts of the program add entries of their own with addAction
// (e.g. the import's «匯入書籍…»); they come last, in the order added.
class PageContextMenu : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        std::function<QString()> title; // the shown record's title; empty when no record is shown
        std::function<void()> zoomIn;
        std::function<void()> zoomOut;
        std::function<void()> zoomReset;
        std::function<void()> print;
    };

    // Takes over view's context menu.
    PageContextMenu(QWebEngineView *view, Hooks hooks);

    // Adds an entry at the end of the menu; the caller keeps the action.
    void addAction(QAction *action);

    // A new menu for the page's selection as it is now; the caller owns it.
    QMenu *makeMenu(QWidget *parent) const;

private:
    void copyWithSource() const;

    QWebEngineView *m_view;
    Hooks m_hooks;
    QList<QPointer<QAction>> m_added;
};
