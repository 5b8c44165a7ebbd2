#pragma once

#include <QFont>
#include <QObject>

class QWebEngineView;
class QWidget;

// The zoom of the main window's page and result list together: Ctrl+= and
// Ctrl+- step it, Ctrl+0 takes it back to 100%, Ctrl+wheel anywhere in the
// window steps it too. The page is zoomed by the browser (its text stays
// sharp) and the list by its font, so its rows grow with it. The factor is
// kept per user for the next start, as the variant switch is; 100% changes
// nothing of the window as designed.
class PageZoom : public QObject {
    Q_OBJECT
public:
    static constexpr auto SettingsKey = "view/zoom";

    // Takes the kept factor and applies it. list keeps its current font as
    // the font of 100%.
    PageZoom(QWidget *window, QWebEngineView *page, QWidget *list);
    ~PageZoom() override;

    double factor() const { return m_factor; }
    void zoomIn();
    void zoomOut();
    void reset();
    // Applies the factor again (a page just loaded takes it anew).
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setFactor(double factor);

    QWidget *m_window;
    QWebEngineView *m_page;
    QWidget *m_list;
    QFont m_listFont; // at 100%
    double m_factor = 1.0;
};
