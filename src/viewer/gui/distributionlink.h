#pragma once

#include "databaselocation.h"
#include "frmdistribution.h"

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

// The main window's distribution window (F10): it reads the distribution of
// the listed search on the window's runner (after any search still under
// way; Escape in either window abandons it), follows every new listed
// search while it is on show, and hands the folders the reader chooses to
// the list's narrowing.
class DistributionLink : public QObject {
    Q_OBJECT
public:
    // What the link reads from the main window, each time it reads.
    struct Hooks {
        std::function<DatabaseLocation()> location;
        std::function<const ListedSearch &()> listed;
        std::function<TermIndexRegistry *()> index;
        std::function<bool()> onScreen; // the main window can take events (else a read is waited for)
    };
    DistributionLink(QWidget *owner, BackgroundSearch *runner, ListNarrowing *narrowing, Hooks hooks);
    ~DistributionLink() override;

    // F10: opens the window (made on first use) and reads the listed
    // search's distribution for it.
    void open();
    // A new search was listed: an open window reads its distribution.
    void follow();
    // The main window unloads: the window goes, a read is forgotten.
    void unload();
    FrmDistribution *window() const { return m_window; }
    bool isReading() const { return m_pending.has_value(); }

private:
    void read(FrmDistribution::Tell tell);
    void finished(quint64 generation, bool abandoned);

    struct Pending {
        quint64 generation = 0;
        FrmDistribution::Tell tell = FrmDistribution::Tell::ByMessage; // F10, or following a search
        QString query;
        std::shared_ptr<DistributionOutcome> outcome; // filled on the worker
    };
    QWidget *m_owner;
    BackgroundSearch *m_runner;
    ListNarrowing *m_narrowing;
    Hooks m_hooks;
    QPointer<FrmDistribution> m_window;
    std::optional<Pending> m_pending;
};
