/*
 * Runs each search on its own std::thread and hands the results back to the runner's thread as
 * queued calls. start cancels and joins earlier workers, numbers the new search and launches it.
 * m_running names the one search whose reports are still wanted. Reports of any other generation,
 * or arriving after abandon, are dropped on arrival. Workers are kept with their cancel flags so
 * they can be joined by reap or the destructor.
 */
#include "parallelsrunner.h"

#include "varianttable.h"

#include <QElapsedTimer>
#include <QPointer>

ParallelsRunner::ParallelsRunner(QObject *parent) : QObject(parent) {}

ParallelsRunner::~ParallelsRunner()
{
    // Joining here ensures no worker posts to, or outlives, a destroyed runner.
    abandonAndWait();
}

void ParallelsRunner::abandonAndWait()
{
    abandon();
    reap();
}

void ParallelsRunner::abandon()
{
    // Every worker is flagged, not just the newest; setting m_running to 0 makes any reports
    // already queued fail their generation check.
    for (Worker &worker : m_workers)
        worker.cancel->store(true);
    m_running = 0;
}

// Joins the workers that were told to stop (and so end soon).
void ParallelsRunner::reap()
{
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        // Only cancelled workers are joined, since their flag makes them end soon; others stay
        // listed until a later abandon.
        if (it->cancel->load() && it->thread.joinable()) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

quint64 ParallelsRunner::start(const DatabaseLocation &location, const QString &passage,
                               std::shared_ptr<const VariantTable> variants, const ParallelCriteria &criteria,
                               TermIndexRegistry *index)
{
    // The previous search is cancelled and joined before the new one starts, so at most one worker
    // runs past this call; this waits for the old worker to notice its flag.
    abandon();
    reap();
    // Generations start at 1, so m_running = 0 can mean that no search is running.
    const quint64 generation = ++m_generation;
    m_running = generation;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    const QPointer<ParallelsRunner> self(this);
    // The worker captures passage, criteria, location and the variants pointer by value, so the
    // table stays alive until the search ends; cancel is shared with the Worker entry.
    std::thread thread([=] {
        const ParallelFinder finder(passage, variants.get(), criteria);
        // The first parallels go out at once, the later ones at most every
        // quarter second: the window lists them while the rest are aligned.
        QElapsedTimer since;
        since.start();
        bool first = true;
        std::vector<Parallel> batch;
        const auto post = [&] {
            QMetaObject::invokeMethod(
                self, [self, generation, batch] {
                    // The QPointer covers a runner destroyed before the call runs; the generation
                    // check drops batches of an abandoned or replaced search.
                    if (self && self->m_running == generation)
                        Q_EMIT self->found(generation, batch);
                },
                Qt::QueuedConnection);
            batch.clear();
            since.restart();
            first = false;
        };
        ParallelOutcome outcome = findParallels(finder, location, index, cancel.get(),
                                                [&](const std::vector<Parallel> &inRecord) {
                                                    batch.insert(batch.end(), inRecord.begin(), inRecord.end());
                                                    // The first record with parallels posts at once;
                                                    // later ones post when 250 ms have passed since the
                                                    // last post. A batch still held at the end is not
                                                    // posted, but the final outcome carries every
                                                    // parallel.
                                                    if (first || since.elapsed() >= 250)
                                                        post();
                                                });
        QMetaObject::invokeMethod(
            self, [self, generation, outcome = std::move(outcome)] {
                if (!self || self->m_running != generation)
                    return;
                // m_running is cleared before emitting, so isRunning is already false in the
                // finished handlers.
                self->m_running = 0;
                Q_EMIT self->finished(generation, outcome);
            },
            Qt::QueuedConnection);
    });
    m_workers.push_back(Worker{std::move(thread), cancel});
    return generation;
}
