#pragma once

#include "databaselocation.h"
#include "frmdistribution.h"
#include "listordering.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BackgroundSearch;
class ListNarrowing;
class TermIndexRegistry;
struct DistributionOutcome;
struct ListedSearch;
struct SearchOutcome;

// The main window's distribution window (F10): it reads the distribution of
// the listed search on the window's runner (after any search still under
// way; Escape in either window abandons it), follows every new listed
// search while it is on show, and hands the folders the reader chooses to
// the list's narrowing. It also keeps the list's order (by hits, per
// 10,000 characters, or the search's own: remembered per user) and runs a
// second query within the listed records.
class DistributionLink : public QObject {
    Q_OBJECT
public:
    // The per-user setting of the list's order (a ListOrdering).
    static constexpr auto OrderSettingsKey = "list/order";

    // What the link reads from the main window, each time it reads.
    struct Hooks {
        std::function<DatabaseLocation()> location;
        std::function<const ListedSearch &()> listed;
        std::function<TermIndexRegistry *()> index;
    };
    DistributionLink(QWidget *owner, BackgroundSearch *runner, ListNarrowing *narrowing, Hooks hooks);
    ~DistributionLink() override;

    // F10: opens the window (made on first use) and reads the listed
    // search's distribution for it.
    void open();
    // A new search was listed: an open window reads its distribution, and
    // a list ordered by hits is ordered again.
    void follow();
    // The main window unloads: the window goes, a read is forgotten.
    void unload();
    FrmDistribution *window() const { return m_window; }
    bool isReading() const { return m_pending.has_value() || m_within.has_value(); }

    // The list's order; a change orders the listed rows (after a read of
    // their hits) and is kept for the next start.
    ListOrdering ordering() const { return m_ordering; }
    void setOrdering(ListOrdering ordering);
    // What the count of listed records adds while the list is not in the
    // search's order (" · by hits"); empty while it is.
    QString orderNote() const;
    // Keeps in the list only the listed records that query (read as the
    // listed search was: variants, extended) also finds; a query that finds
    // none of them is told and changes nothing.
    void searchWithin(const QString &query);

private:
    void read(std::optional<FrmDistribution::Tell> tell);
    void finished(quint64 generation, bool abandoned);
    void withinFinished(quint64 generation, const SearchOutcome &outcome);

    struct Pending {
        quint64 generation = 0;
        std::optional<FrmDistribution::Tell> tell; // for the window: F10, or following a search; none: the order only
        ListOrdering ordering = ListOrdering::Specified; // the order to give the list from it
        QString query;
        std::shared_ptr<DistributionOutcome> outcome; // filled on the worker
    };
    struct Within {
        quint64 generation = 0;
        QString query;
    };
    QWidget *m_owner;
    BackgroundSearch *m_runner;
    ListNarrowing *m_narrowing;
    Hooks m_hooks;
    QPointer<FrmDistribution> m_window;
    std::optional<Pending> m_pending;
    std::optional<Within> m_within;
    ListOrdering m_ordering = ListOrdering::Specified;
};
