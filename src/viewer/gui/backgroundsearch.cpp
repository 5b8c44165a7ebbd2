#include "backgroundsearch.h"

#include "concordancequery.h"
#include "earlyrows.h"
#include "searchmessages.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>

namespace {
// How long a search looks for its first rows before it leaves them to the
// whole search: a term found early in the order takes a few milliseconds.
constexpr std::chrono::milliseconds FirstRowsBudget{100};
}

struct BackgroundSearch::Run {
    bool isSearch = true;
    bool isRead = false; // started by read()
    quint64 generation = 0;
    SearchCancel cancel;
    std::function<void(Run &)> work;        // on the worker: fills one of the outcomes
    SearchOutcome searchOutcome;            // written by the worker, read once it has ended
    ConcordanceOutcome concordanceOutcome;  // likewise
    std::promise<void> endedPromise;
    std::shared_future<void> ended = endedPromise.get_future().share();
    std::unique_ptr<QThread> worker;
    bool reported = false;
    BackgroundSearch *owner = nullptr;

    // Between the worker and the runner's thread.
    std::mutex mutex;
    std::condition_variable changed;
    bool workDone = false;
    bool hasFirstRows = false;
    SearchOutcome firstRows;
    bool firstRowsReported = false; // the runner's thread only

    // On the worker: hands the first rows of the search over.
    void offerFirstRows(SearchOutcome outcome)
    {
        {
            std::lock_guard lock(mutex);
            firstRows = std::move(outcome);
            hasFirstRows = true;
        }
        changed.notify_all();
        QMetaObject::invokeMethod(owner, [owner = owner, generation = generation] { owner->reportFirstRows(generation); },
                                  Qt::QueuedConnection);
    }
};

BackgroundSearch::BackgroundSearch(QObject *parent) : QObject(parent)
{
}

BackgroundSearch::~BackgroundSearch()
{
    abandonAndWait();
    // Their reports will not come: the threads have ended and go with us.
    for (const auto &run : m_runs)
        run->worker.reset();
}

quint64 BackgroundSearch::search(const QueryPlan &plan, const DatabaseLocation &location, TermIndexRegistry *index,
                                 Wait wait)
{
    auto run = std::make_shared<Run>();
    // A search waited for to its end takes a whole early answer only.
    const std::size_t firstRows = wait == Wait::Moment ? FirstRowCount : 0;
    run->work = [plan, location, index, firstRows](Run &self) {
        if (index) {
            if (auto first = earlyResultRows(location, plan.SqlText, *index, firstRows, FirstRowsBudget,
                                             self.cancel.flag())) {
                if (first->complete) {
                    self.searchOutcome = first->rows.empty()
                        ? SearchOutcome{SearchEnd::NoRows, {}, noResultMessage(plan.TermsText), {}}
                        : SearchOutcome{SearchEnd::Rows, std::move(first->rows), {}, {}};
                    return;
                }
                self.offerFirstRows(SearchOutcome{SearchEnd::Rows, std::move(first->rows), {}, {}});
            }
        }
        self.searchOutcome = runSearch(plan, location, index, &self.cancel);
    };
    return start(std::move(run), wait);
}

quint64 BackgroundSearch::search(SearchJob job, Wait wait)
{
    auto run = std::make_shared<Run>();
    run->work = [job = std::move(job)](Run &self) { self.searchOutcome = job(&self.cancel); };
    return start(std::move(run), wait);
}

quint64 BackgroundSearch::concordance(const DatabaseLocation &location, const QString &queryText, int width,
                                      const VariantTable *variants, std::shared_ptr<const ExtendedMatcher> extended,
                                      TermIndexRegistry *index, Wait wait)
{
    auto run = std::make_shared<Run>();
    run->isSearch = false;
    run->work = [location, queryText, width, variants, extended, index](Run &self) {
        self.concordanceOutcome
            = extended ? readConcordance(location, ConcordanceQuery::fromExtended(extended), width, index,
                                         self.cancel.flag())
                       : readConcordance(location, queryText, width, variants, index, self.cancel.flag());
    };
    return start(std::move(run), wait);
}

quint64 BackgroundSearch::read(ReadJob job, Wait wait)
{
    auto run = std::make_shared<Run>();
    run->isSearch = false;
    run->isRead = true;
    run->work = [job = std::move(job)](Run &self) { job(self.cancel.flag()); };
    return start(std::move(run), wait);
}

quint64 BackgroundSearch::start(std::shared_ptr<Run> run, Wait wait)
{
    run->generation = ++m_generation;
    run->owner = this;
    // One read of the collection at a time: the term index checks its
    // blocks on first use, and a Jet file's kept copy is one connection.
    // Reads still running before this one have been abandoned or are
    // soon done.
    std::vector<std::shared_future<void>> earlier;
    for (const auto &before : m_runs)
        earlier.push_back(before->ended);
    Run *self = run.get();
    const quint64 generation = run->generation;
    run->worker.reset(QThread::create([this, self, generation, earlier] {
        for (const auto &before : earlier)
            before.wait();
        self->work(*self);
        {
            std::lock_guard lock(self->mutex);
            self->workDone = true;
        }
        self->changed.notify_all();
        self->endedPromise.set_value();
        // The runner waits for its workers before it goes: it is there.
        QMetaObject::invokeMethod(this, [this, generation] { report(generation); }, Qt::QueuedConnection);
    }));
    m_runs.push_back(run);
    run->worker->start();
    bool ended = false;
    if (wait == Wait::ToTheEnd) {
        ended = run->worker->wait();
    } else {
        // Until the read ends or hands over its first rows.
        std::unique_lock lock(run->mutex);
        run->changed.wait_for(lock, std::chrono::milliseconds(PatienceMs),
                              [&] { return run->workDone || run->hasFirstRows; });
        ended = run->workDone;
        lock.unlock();
        if (ended)
            run->worker->wait(); // it is just past its work
    }
    if (ended) {
        report(generation);
        return generation;
    }
    if (!m_waiting) {
        m_waiting = true;
        Q_EMIT waitingChanged(true);
    }
    reportFirstRows(generation);
    return generation;
}

void BackgroundSearch::report(quint64 generation)
{
    const auto found = std::find_if(m_runs.begin(), m_runs.end(),
                                    [generation](const auto &run) { return run->generation == generation; });
    if (found == m_runs.end())
        return; // reported already, before its queued report came
    const std::shared_ptr<Run> run = *found;
    m_runs.erase(found);
    run->worker->wait(); // it has ended its work; let its thread end too
    run->worker.reset();
    if (m_waiting && m_runs.empty()) {
        m_waiting = false;
        Q_EMIT waitingChanged(false);
    }
    const bool cancelled = run->cancel.cancelled();
    if (run->isRead) {
        Q_EMIT readFinished(run->generation, cancelled);
    } else if (run->isSearch) {
        if (cancelled)
            run->searchOutcome = SearchOutcome{SearchEnd::Cancelled, {}, {}, {}};
        Q_EMIT finished(run->generation, run->searchOutcome);
    } else {
        if (cancelled)
            run->concordanceOutcome = ConcordanceOutcome{ConcordanceEnd::Cancelled, {}, {}};
        Q_EMIT concordanceFinished(run->generation, run->concordanceOutcome);
    }
}

void BackgroundSearch::reportFirstRows(quint64 generation)
{
    const auto found = std::find_if(m_runs.begin(), m_runs.end(),
                                    [generation](const auto &run) { return run->generation == generation; });
    if (found == m_runs.end() || (*found)->firstRowsReported || (*found)->cancel.cancelled())
        return; // reported already, ended, or abandoned
    Run &run = **found;
    SearchOutcome outcome;
    {
        std::lock_guard lock(run.mutex);
        if (!run.hasFirstRows)
            return;
        outcome = std::move(run.firstRows);
    }
    run.firstRowsReported = true;
    Q_EMIT firstRows(generation, outcome);
}

void BackgroundSearch::abandon()
{
    for (const auto &run : m_runs)
        run->cancel.cancel();
}

void BackgroundSearch::abandonConcordances()
{
    for (const auto &run : m_runs)
        if (!run->isSearch && !run->isRead)
            run->cancel.cancel();
}

void BackgroundSearch::abandonReads()
{
    for (const auto &run : m_runs)
        if (run->isRead)
            run->cancel.cancel();
}

void BackgroundSearch::abandonAndWait()
{
    abandon();
    for (const auto &run : m_runs)
        if (run->worker)
            run->worker->wait();
}

bool BackgroundSearch::isSearching() const
{
    return std::any_of(m_runs.begin(), m_runs.end(), [](const auto &run) { return run->isSearch; });
}
