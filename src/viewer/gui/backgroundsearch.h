#pragma once

#include "concordancesource.h"
#include "searchrun.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TermIndexRegistry;
class VariantTable;
class ExtendedMatcher;

// Runs the main window's reads of the collection, its searches and the
// concordance of the listed search (F9), on worker threads, one reading the
// collection at a time, and reports each by a signal: the window never
// waits for one in an event loop of its own. A read that ends within a
// moment reports before its start call returns, having processed no event,
// as a read on the window's own thread would.
class BackgroundSearch : public QObject {
    Q_OBJECT
public:
    // How long a start call waits for its read, without taking events,
    // before it returns and leaves the report for later.
    static constexpr int PatienceMs = 200;
    // Moment: wait PatienceMs at most. ToTheEnd: wait until the read has
    // ended (a window not yet on screen, which can take no events).
    enum class Wait { Moment, ToTheEnd };

    explicit BackgroundSearch(QObject *parent = nullptr);
    ~BackgroundSearch() override; // abandons what still runs and waits for it

    // Starts runSearch(plan, location, index) and returns its generation,
    // which finished() names. The registry must outlive the run or
    // abandonAndWait(). While the index is still being built, a search
    // started with Wait::Moment reports the first rows of its result by
    // firstRows() as soon as they are found (earlyResultRows), and the
    // whole result later by finished(), whose rows begin with them; a
    // list of every record is answered whole from the order read first.
    quint64 search(const QueryPlan &plan, const DatabaseLocation &location, TermIndexRegistry *index, Wait wait);
    // The most rows firstRows() hands over: more than a screen of the list.
    static constexpr std::size_t FirstRowCount = 200;
    // The same for a search of another kind (an extended query): job is
    // called on the worker with the run's cancel token.
    using SearchJob = std::function<SearchOutcome(const SearchCancel *cancel)>;
    quint64 search(SearchJob job, Wait wait);
    // Starts readConcordance(location, queryText, width, variants, index)
    // (with extended, the lines of the occurrences that take part in its
    // match) and returns its generation, which concordanceFinished() names.
    // The table and the registry must outlive the run or abandonAndWait().
    quint64 concordance(const DatabaseLocation &location, const QString &queryText, int width,
                        const VariantTable *variants, std::shared_ptr<const ExtendedMatcher> extended,
                        TermIndexRegistry *index, Wait wait);

    // Starts a read of another kind (the distribution of the listed
    // search): job runs on the worker with the run's cancel token and keeps
    // what it finds itself; readFinished() names its generation.
    using ReadJob = std::function<void(const std::atomic<bool> *cancel)>;
    quint64 read(ReadJob job, Wait wait);

    // The generation the next start call will return (a report may come
    // before that call returns).
    quint64 nextGeneration() const { return m_generation + 1; }

    // Abandons every read still running (Escape, a new search): each
    // reports SearchEnd::Cancelled / ConcordanceEnd::Cancelled within
    // moments, whatever it found.
    void abandon();
    // Abandons the concordance reads only (a newer one replaces them).
    void abandonConcordances();
    // Abandons the reads started by read() only.
    void abandonReads();
    // Abandons and waits until no worker runs: before what the reads use
    // is dropped. Their reports still come, as Cancelled.
    void abandonAndWait();
    // A search (isSearching) or any read (isRunning) has not reported yet.
    bool isSearching() const;
    bool isRunning() const { return !m_runs.empty(); }

Q_SIGNALS:
    // A search ended (outcome.end Cancelled when it was abandoned).
    void finished(quint64 generation, const SearchOutcome &outcome);
    // The first rows of a search still running (outcome.end Rows), before
    // its finished(); never for one abandoned.
    void firstRows(quint64 generation, const SearchOutcome &outcome);
    // A concordance read ended (Cancelled when it was abandoned).
    void concordanceFinished(quint64 generation, const ConcordanceOutcome &outcome);
    // A read started by read() ended; abandoned when it was abandoned (what
    // it kept is then not to be shown).
    void readFinished(quint64 generation, bool abandoned);
    // A read outlasted its start call (true), or none is left (false).
    void waitingChanged(bool waiting);

private:
    struct Run;
    quint64 start(std::shared_ptr<Run> run, Wait wait);
    void report(quint64 generation);
    void reportFirstRows(quint64 generation);

    std::vector<std::shared_ptr<Run>> m_runs; // oldest first
    quint64 m_generation = 0;
    bool m_waiting = false;
};
