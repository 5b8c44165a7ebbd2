#include "backgroundsearch.h"

#include "concordancequery.h"

#include <QThread>

#include <algorithm>
#include <functional>
#include <future>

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
    return search([plan, location, index](const SearchCancel *cancel) { return runSearch(plan, location, index, cancel); },
                  wait);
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
        self->endedPromise.set_value();
        // The runner waits for its workers before it goes: it is there.
        QMetaObject::invokeMethod(this, [this, generation] { report(generation); }, Qt::QueuedConnection);
    }));
    m_runs.push_back(run);
    run->worker->start();
    const bool ended = wait == Wait::ToTheEnd ? run->worker->wait() : run->worker->wait(PatienceMs);
    if (ended) {
        report(generation);
    } else if (!m_waiting) {
        m_waiting = true;
        Q_EMIT waitingChanged(true);
    }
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
