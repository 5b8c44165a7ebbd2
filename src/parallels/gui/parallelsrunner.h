#pragma once

#include "databaselocation.h"
#include "parallelfinder.h"
#include "parallelsearch.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TermIndexRegistry;
class VariantTable;

// Looks for a passage's parallels on a worker thread. What it finds is
// reported by signals on the runner's thread: found() with the first
// parallels while the rest are aligned, finished() once with the whole
// outcome. A new search or abandon() sets the running search's cancel
// token; the report of an abandoned search is never given.
class ParallelsRunner : public QObject {
    Q_OBJECT
public:
    explicit ParallelsRunner(QObject *parent = nullptr);
    ~ParallelsRunner() override; // abandons and waits for the workers

    // Starts a search and returns its generation. variants (may be null) is
    // kept alive by the search; index (may be null) must outlive the runner.
    quint64 start(const DatabaseLocation &location, const QString &passage,
                  std::shared_ptr<const VariantTable> variants, const ParallelCriteria &criteria,
                  TermIndexRegistry *index);
    void abandon();
    // Abandons and waits until no worker runs (before what they read goes).
    void abandonAndWait();
    bool isRunning() const { return m_running != 0; }

Q_SIGNALS:
    void found(quint64 generation, const std::vector<Parallel> &parallels);
    void finished(quint64 generation, const ParallelOutcome &outcome);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> cancel;
    };
    void reap();

    std::vector<Worker> m_workers;
    quint64 m_generation = 0;
    quint64 m_running = 0; // the generation under way; 0 when none
};
