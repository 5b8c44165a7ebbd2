#include "listnarrowing.h"

#include "distributiontree.h"
#include "foldersizes.h"
#include "resultgrid.h"
#include "twips.h"

#include <QPushButton>

#include <algorithm>

ListNarrowing::ListNarrowing(QWidget *window, ResultGrid *grid, std::function<void(const ResultRows &)> bind)
    : QObject(window), m_window(window), m_grid(grid), m_bind(std::move(bind)), m_chip(new QPushButton(window))
{
    m_chip->setObjectName(QStringLiteral("narrowingChip"));
    m_chip->setStyleSheet(QStringLiteral("QPushButton { background: #fff4d6; border: 1px solid #b08a2e; "
                                         "border-radius: 8px; padding: 1px 8px; text-align: left; }"));
    m_chip->setFocusPolicy(Qt::NoFocus); // the keys stay where the reader is
    m_chip->hide();
    connect(m_chip, &QPushButton::clicked, this, &ListNarrowing::remove);
}

void ListNarrowing::narrow(const QStringList &folders, const QString &label)
{
    const ResultRows whole = m_whole ? *m_whole : m_grid->DataSource();
    ResultRows kept;
    kept.keepAlive = whole.keepAlive;
    for (const ResultRow &row : whole) {
        const QString folder = pageFolder(row.htm);
        if (std::any_of(folders.begin(), folders.end(), [&](const QString &chosen) { return folderWithin(folder, chosen); }))
            kept.push_back(row);
    }
    if (kept.empty())
        return; // nothing of the list is there: the list stays whole
    m_whole = whole;
    m_bind(kept);
    m_chip->setText(tr("Only: %1 ✕").arg(label));
    place();
    m_chip->show();
    m_chip->raise();
}

void ListNarrowing::remove()
{
    if (!m_whole)
        return;
    const ResultRows whole = std::move(*m_whole);
    m_whole.reset();
    m_chip->hide();
    m_bind(whole);
}

void ListNarrowing::forget()
{
    m_whole.reset();
    m_chip->hide();
}

void ListNarrowing::place()
{
    // Over the list's header row: the list is no longer all the search found.
    const int height = Twips::toPixels(375, m_window);
    m_chip->setGeometry(m_grid->x(), m_grid->y(), m_grid->width(), height);
    const QString text = m_chip->text();
    m_chip->setToolTip(text + QLatin1Char('\n') + tr("Click to show the whole list again"));
}
