/*
 * Keeps one term index per state of a database file. indexFor hands out an opened index or starts
 * a background build, and buildNow builds on the caller's thread; both write the file keptPath
 * names from the stamp. m_mutex guards m_ready, the provisional catalogue, m_failedStamp and the
 * worker handle. The worker thread takes the mutex only at its end, to publish its outcome and
 * clear m_running. m_cancel is set only by the destructor and is handed to every build as its
 * cancel flag.
 */
#include "termindexregistry.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>

#include <exception>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// A build in the background yields to the reader's own work: the search
// and the window come first on a machine of few cores. Threads the build
// starts from here inherit the niceness (it is per thread on Linux).
void yieldToForeground()
{
    (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), 10);
}
}

TermIndexRegistry::TermIndexRegistry(QString keepFolder, IndexBuilding building)
    : m_keepFolder(std::move(keepFolder)), m_building(building)
{
}

TermIndexRegistry::~TermIndexRegistry()
{
    // Set before the join so that a running build stops through options.cancel instead of being
    // waited out.
    m_cancel = true;
    if (m_worker.joinable())
        m_worker.join();
}

QString TermIndexRegistry::keptPath(const FileStamp &stamp) const
{
    // The file name comes from the stamp, so a database that changed maps to another file and an
    // older one is never opened for it.
    return m_keepFolder + QLatin1Char('/') + IndexFile::fileNameFor(stamp);
}

std::shared_ptr<const CollectionIndex> TermIndexRegistry::openKept(const FileStamp &stamp)
{
    if (m_keepFolder.isEmpty())
        return nullptr;
    auto opened = CollectionIndex::open(keptPath(stamp), stamp);
    return opened.ok() ? std::shared_ptr<const CollectionIndex>(std::move(opened).value()) : nullptr;
}

std::shared_ptr<const CollectionIndex> TermIndexRegistry::indexFor(const QString &dbPath, std::shared_ptr<sqlite3> rows)
{
    if (m_keepFolder.isEmpty() || hasPendingWrites(dbPath))
        return nullptr;
    const FileStamp stamp = FileStamp::of(dbPath);
    if (!stamp.valid())
        return nullptr;
    std::lock_guard lock(m_mutex);
    if (m_ready && m_ready->damaged()) {
        // Built anew below; the damaged file must not be opened again.
        QFile::remove(keptPath(m_ready->stamp()));
        m_ready.reset();
    }
    // A matching index makes the provisional catalogue unneeded.
    if (m_ready && m_ready->stamp() == stamp) {
        m_provisional.reset();
        return m_ready;
    }
    // An index of another stamp is dropped. A kept file is looked for only when no build runs,
    // which also keeps a second worker from starting.
    m_ready.reset();
    if (!m_running) {
        if (auto kept = openKept(stamp))
            return m_ready = kept;
        // Not for a stamp whose build already failed, and a file that is not SQLite only with
        // rows.
        if (m_building == IndexBuilding::InBackground && !(m_failedStamp == stamp) && (stamp.sqlite || rows))
            startWorker(dbPath, stamp, std::move(rows));
    }
    return nullptr;
}

Status TermIndexRegistry::build(const QString &dbPath, const FileStamp &stamp,
                                const std::function<void(const BuildProgress &)> &progress, sqlite3 *rows,
                                std::function<void(const CatalogueData &)> catalogueRead)
{
    if (m_keepFolder.isEmpty())
        return Failure{FailureNumber::PathAccess,
                       QCoreApplication::translate("TermIndexRegistry", "No folder can hold the index.")};
    IndexFile::Writer writer(keptPath(stamp), stamp);
    if (const Status opened = writer.open(); !opened.ok())
        return opened.failure();
    BuildOptions options;
    options.cancel = &m_cancel;
    options.progress = progress;
    options.scratchFolder = m_keepFolder;
    options.catalogueRead = std::move(catalogueRead);
    // A connection is read on one thread only.
    if (rows)
        options.threads = 1;
    // Exceptions from the build become a Failure, so none escapes the worker thread.
    try {
        // With rows the source path is empty, so the build reads through the connection rather
        // than opening dbPath.
        auto catalogue = collectPostings(IndexSource{rows ? QString() : dbPath, rows}, writer, options);
        if (!catalogue.ok())
            return catalogue.failure();
        // A file that changed while it was read gets another stamp: the
        // index made from it would never be opened, so it is not kept.
        if (!(FileStamp::of(dbPath) == stamp) || hasPendingWrites(dbPath))
            return Failure{FailureNumber::DatabaseOpen,
                           QCoreApplication::translate("TermIndexRegistry", "The database '%1' changed while it was indexed.").arg(dbPath)};
        return writer.finish(catalogue.value());
    } catch (const std::exception &e) {
        // Out of memory or the like: the program goes on scanning.
        return Failure{FailureNumber::DatabaseOpen,
                       QCoreApplication::translate("TermIndexRegistry", "Could not index the database '%1': %2").arg(dbPath, QString::fromUtf8(e.what()))};
    }
}

void TermIndexRegistry::startWorker(const QString &dbPath, const FileStamp &stamp, std::shared_ptr<sqlite3> rows)
{
    // Reached only with m_running false. The worker sets that last while holding m_mutex, which
    // the caller now holds, so this join only waits for the thread to return.
    if (m_worker.joinable())
        m_worker.join(); // finished already: m_running is false
    m_running = true;
    // dbPath and stamp are copied into the thread, which outlives the caller's references. rows
    // moves in, so the connection stays open until the build ends.
    m_worker = std::thread([this, dbPath, stamp, rows = std::move(rows)] {
        yieldToForeground();
        const Status built = build(dbPath, stamp, {}, rows.get(), [this, stamp](const CatalogueData &catalogue) {
            // A Jet file's rows are only in the build's own copy.
            if (stamp.sqlite && !provisionalCatalogue(stamp.path))
                keepProvisionalCatalogue(stamp, std::make_shared<const CatalogueData>(catalogue));
        });
        // The outcome and m_running = false are published under one lock, so indexFor never sees a
        // finished worker whose outcome is not yet recorded.
        std::lock_guard lock(m_mutex);
        if (built.ok())
            m_provisional.reset(); // the index is there to be opened
        else
            m_failedStamp = stamp;
        m_running = false;
    });
}

Result<std::shared_ptr<const CollectionIndex>> TermIndexRegistry::buildNow(
    const QString &dbPath, const std::function<void(const BuildProgress &)> &progress, std::shared_ptr<sqlite3> rows)
{
    // Waits out any background build, which writes the same kept path, before this one reads or
    // rewrites it.
    waitUntilIdle();
    if (hasPendingWrites(dbPath))
        return Failure{FailureNumber::DatabaseOpen,
                       QCoreApplication::translate("TermIndexRegistry", "The database '%1' has changes not yet written into it (a -wal or -journal file "
                                      "beside it). Close the program that writes it, then index again.")
                           .arg(dbPath)};
    const FileStamp stamp = FileStamp::of(dbPath);
    if (!stamp.valid())
        return Failure{FailureNumber::DatabaseOpen, QCoreApplication::translate("TermIndexRegistry", "Could not find file '%1'.").arg(dbPath)};
    std::shared_ptr<const CollectionIndex> kept = openKept(stamp);
    if (kept && kept->readsBackWhole())
        return kept;
    kept.reset();
    {
        std::lock_guard lock(m_mutex);
        m_ready.reset();
    }
    if (!stamp.sqlite && !rows)
        return Failure{FailureNumber::DatabaseOpen, QCoreApplication::translate("TermIndexRegistry", "The database '%1' is not an SQLite file.").arg(dbPath)};
    const Status built = build(dbPath, stamp, progress, rows.get());
    if (!built.ok())
        return built.failure();
    // The new file is opened again rather than taken from the build, which also shows that it can
    // be read.
    kept = openKept(stamp);
    if (!kept)
        return Failure{FailureNumber::DatabaseOpen, QCoreApplication::translate("TermIndexRegistry", "The index of '%1' could not be read back.").arg(dbPath)};
    std::lock_guard lock(m_mutex);
    return m_ready = kept;
}

void TermIndexRegistry::keepProvisionalCatalogue(const FileStamp &stamp, std::shared_ptr<const CatalogueData> catalogue)
{
    std::lock_guard lock(m_mutex);
    // Replaces any catalogue kept before, whatever its stamp.
    m_provisional = std::move(catalogue);
    m_provisionalStamp = stamp;
}

std::shared_ptr<const CatalogueData> TermIndexRegistry::provisionalCatalogue(const QString &dbPath)
{
    {
        std::lock_guard lock(m_mutex);
        // A check under the lock skips the stat when there is no catalogue. The file is stamped
        // outside the lock, then the catalogue is checked again, since the worker may have cleared
        // or replaced it meanwhile.
        if (!m_provisional)
            return nullptr;
    }
    if (hasPendingWrites(dbPath))
        return nullptr;
    const FileStamp stamp = FileStamp::of(dbPath);
    std::lock_guard lock(m_mutex);
    return m_provisional && stamp.valid() && stamp == m_provisionalStamp ? m_provisional : nullptr;
}

void TermIndexRegistry::waitUntilIdle()
{
    // The thread is moved out under the lock and joined without it. The worker takes m_mutex at
    // its end, so a join under the lock would never return.
    std::unique_lock lock(m_mutex);
    std::thread worker = std::move(m_worker);
    lock.unlock();
    if (worker.joinable())
        worker.join();
}
