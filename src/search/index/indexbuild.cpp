/*
 * Collects the postings of a collection in two phases. First the catalogue is read; then records
 * are split into chunks of consecutive ordinals that the calling thread and helper threads claim
 * from a shared BuildState. Each thread reads the content of its chunk by row id, folds it into an
 * IndexBatch and hands the sorted runs to a RunStore. After every thread has joined, the store is
 * finished and mergeRuns feeds the merged postings to the sink. The first failure, or the cancel
 * flag, stops the other threads at their next check; only the first error is reported.
 */
#include "indexbuild.h"

#include "collectionconnection.h"
#include "indexbuildbatch.h"
#include "indexbuildcatalogue.h"
#include "indexbuildmerge.h"
#include "indexbuildrunstore.h"
#include "pairsort.h"

#include <QCoreApplication>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <thread>

namespace {

using Key = TextKeys::Key;
using Handle = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;
using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

// Returns a null handle when the open fails. Because raw is wrapped before rc is checked, any
// handle left by a failed open is closed when db is dropped.
Handle openReadOnly(const QString &path)
{
    sqlite3 *raw = nullptr;
    const int rc = openCollectionConnection(path, &raw);
    Handle db(raw, sqlite3_close_v2);
    return rc == SQLITE_OK ? std::move(db) : Handle(nullptr, sqlite3_close_v2);
}

// A run of consecutive ordinals that one thread indexes at a time.
struct Chunk {
    // Sequence number of the chunk in claim order. flush puts it in the high bits of the chunk's
    // run ids.
    std::uint64_t index = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// What the building threads share: the records, the next chunk to take,
// the progress and the first failure.
class BuildState {
public:
    BuildState(const CatalogueData &catalogue, const BuildOptions &options, RunStore &runs, std::size_t batchCapacity)
        : catalogue(catalogue), options(options), runs(runs), batchCapacity(batchCapacity)
    {
        m_progress.recordsTotal = catalogue.size();
    }

    // The next chunk, sized so that its characters about fill a batch;
    // false when every record is taken or the build stops.
    bool claim(Chunk &chunk)
    {
        // Chunk size comes from the average units per record of the chunks done so far, aiming at
        // 90% of a batch. For example, a capacity of 1,000,000 and 500 units per record gives
        // 1,800 records. Until some chunk is done, 64 records are taken. The clamp keeps a chunk's
        // local ordinals within PairSort's ordinal bits.
        const std::lock_guard lock(m_claimMutex);
        const std::uint64_t total = catalogue.size();
        if (m_next >= total || stopped())
            return false;
        const double perRecord = m_records ? double(m_units) / double(m_records) : 0.0;
        std::uint64_t count = perRecord > 0 ? std::uint64_t(double(batchCapacity) * 0.9 / perRecord) : 64;
        count = std::clamp<std::uint64_t>(count, 1, PairSort::kOrdinalMask + 1ull);
        chunk = Chunk{m_chunks++, std::uint32_t(m_next), std::uint32_t(std::min(count, total - m_next))};
        m_next += chunk.count;
        return true;
    }

    // units: characters and records of the chunk, what fills a batch.
    void chunkDone(const Chunk &chunk, std::uint64_t units, std::uint64_t bytes)
    {
        {
            // The averages are updated under the claim mutex because claim reads them.
            const std::lock_guard lock(m_claimMutex);
            m_units += units;
            m_records += chunk.count;
        }
        // A separate mutex serialises the progress callback, so it never runs concurrently and
        // never waits on a claim.
        const std::lock_guard lock(m_progressMutex);
        m_progress.recordsDone += chunk.count;
        m_progress.contentBytesDone += bytes;
        if (options.progress)
            options.progress(m_progress);
    }

    // Keeps only the first error. Setting m_stop makes every thread return at its next stopped()
    // check.
    void fail(const QString &why)
    {
        const std::lock_guard lock(m_progressMutex);
        if (m_error.isEmpty())
            m_error = why;
        m_stop.store(true);
    }

    bool stopped() const
    {
        // Relaxed loads suffice: a stop seen late only costs a few more records of work.
        return m_stop.load(std::memory_order_relaxed) || (options.cancel && options.cancel->load(std::memory_order_relaxed));
    }

    QString error() const { return m_error; }
    // Read only after every thread has joined.
    std::uint64_t contentBytes() const { return m_progress.contentBytesDone; }

    const CatalogueData &catalogue;
    const BuildOptions &options;
    RunStore &runs;
    const std::size_t batchCapacity;

private:
    std::mutex m_claimMutex;
    std::uint64_t m_next = 0;
    std::uint64_t m_chunks = 0;
    std::uint64_t m_units = 0;
    std::uint64_t m_records = 0;
    std::mutex m_progressMutex;
    BuildProgress m_progress;
    std::atomic<bool> m_stop{false};
    QString m_error;
};

// One building thread: reads the content of its chunks by row id and hands
// their sorted runs to the store.
class ChunkIndexer {
public:
    ChunkIndexer(BuildState &state, sqlite3 *db) : m_state(state), m_db(db), m_select(nullptr, sqlite3_finalize) {}

    void run()
    {
        try {
            sqlite3_stmt *stmt = nullptr;
            // Prepared once per thread and reused for every row with reset and bind.
            if (sqlite3_prepare_v2(m_db, "SELECT content FROM maindata WHERE _rowid_ = ?1", -1, &stmt, nullptr) != SQLITE_OK)
                return m_state.fail(QString::fromUtf8(sqlite3_errmsg(m_db)));
            m_select.reset(stmt);
            m_batch = std::make_unique<IndexBatch>(m_state.batchCapacity);
            Chunk chunk;
            // Ends when no chunk is left, the build stops, or a chunk fails.
            while (m_state.claim(chunk) && indexChunk(chunk)) {
            }
        } catch (const std::bad_alloc &) {
            // Turns an allocation failure into a build failure, so the other threads stop and this
            // thread returns normally.
            m_state.fail(QCoreApplication::translate("IndexBuild", "out of memory"));
        }
    }

private:
    bool indexChunk(const Chunk &chunk)
    {
        // Run ids are (chunk.index << 24) | m_sub. Runs therefore order by chunk first and then by
        // their order within the chunk, with 24 bits left for a chunk's runs.
        m_sub = 0;
        std::uint64_t bytes = 0;
        std::uint64_t units = 0;
        sqlite3_stmt *stmt = m_select.get();
        for (std::uint32_t i = 0; i < chunk.count; ++i) {
            // Checks for a stop every 64 records rather than on every row.
            if ((i & 63) == 0 && m_state.stopped())
                return false;
            sqlite3_reset(stmt);
            sqlite3_bind_int64(stmt, 1, m_state.catalogue.rowids[chunk.first + i]);
            const int rc = sqlite3_step(stmt);
            if (rc != SQLITE_ROW) {
                // SQLITE_DONE means a row id taken from the catalogue no longer has a row.
                m_state.fail(rc == SQLITE_DONE ? QCoreApplication::translate("IndexBuild", "a record went missing while it was read") : QString::fromUtf8(sqlite3_errmsg(m_db)));
                return false;
            }
            // NULL content starts no record, so it gets no content key and adds no units.
            if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
                continue;
            const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
            // A null text pointer (possible for an empty value) becomes an empty view.
            const std::string_view value(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, 0)));
            bytes += value.size();
            if (!indexValue(chunk, i, value, units))
                return false;
        }
        sqlite3_reset(stmt);
        // A chunk's leftover batch is flushed without continueRecord, so no record reaches into
        // the next chunk's runs.
        if (!m_batch->empty() && !flush(chunk, false))
            return false;
        m_state.chunkDone(chunk, units, bytes);
        return true;
    }

    bool indexValue(const Chunk &chunk, std::uint32_t local, std::string_view value, std::uint64_t &units)
    {
        // startRecord requires a batch that is not full, so a full batch is flushed first.
        if (m_batch->full() && !flush(chunk, false))
            return false;
        m_batch->startRecord(local);
        bool ok = true;
        std::uint64_t chars = 0;
        TextKeys::forEachFolded(value, [&](char32_t c) {
            // A flush in mid-record carries the record into the next run, so the pair across the
            // cut is kept. Once a flush has failed, ok stays false and the remaining characters
            // are skipped.
            if (m_batch->full())
                ok = ok && flush(chunk, true);
            if (ok)
                m_batch->addChar(c);
            ++chars;
        });
        // One unit per character plus one for the record, the same measure full() uses.
        units += chars + 1;
        return ok;
    }

    bool flush(const Chunk &chunk, bool continueRecord)
    {
        // A stopped build writes no more runs.
        if (m_state.stopped())
            return false;
        m_encoded.clear();
        m_skips.clear();
        m_batch->takeRun(m_encoded, m_skips, continueRecord);
        // For example, the third run of chunk 5 has id (5 << 24) | 2.
        if (!m_state.runs.add((chunk.index << 24) | m_sub++, chunk.first, m_encoded, m_skips)) {
            m_state.fail(m_state.runs.error());
            return false;
        }
        return true;
    }

    BuildState &m_state;
    sqlite3 *m_db;
    Statement m_select;
    std::unique_ptr<IndexBatch> m_batch;
    std::vector<std::uint8_t> m_encoded;
    std::vector<RunSkip> m_skips;
    std::uint64_t m_sub = 0;
};

// The extra building threads, each on its own connection, joined however
// the build ends.
class Helpers {
public:
    explicit Helpers(BuildState &state) : m_state(state) {}
    // Joining in the destructor ensures no helper outlives the BuildState it references, however
    // build leaves its block.
    ~Helpers()
    {
        for (std::thread &t : m_threads)
            t.join();
    }

    void start(int count, const QString &path)
    {
        try {
            // Each thread captures this and its own copy of path.
            for (int i = 0; i < count; ++i)
                m_threads.emplace_back([this, path] { work(path); });
        } catch (const std::system_error &) {
            // Fewer threads only make the build slower.
        }
    }

private:
    void work(const QString &path)
    {
        // Each helper opens its own connection. A failed open stops the whole build rather than
        // just dropping the thread.
        const Handle db = openReadOnly(path);
        if (!db)
            return m_state.fail(QCoreApplication::translate("IndexBuild", "cannot open the file"));
        // One read transaction covers all of this helper's reads. The results of BEGIN and COMMIT
        // are not checked.
        sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
        ChunkIndexer(m_state, db.get()).run();
        sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr);
    }

    BuildState &m_state;
    std::vector<std::thread> m_threads;
};

Failure buildFailure(const IndexSource &source, const QString &why)
{
    // With a given connection there is no path to show, so a fixed label is used.
    const QString name = source.handle ? QCoreApplication::translate("IndexBuild", "(open connection)") : source.path;
    return Failure{FailureNumber::DatabaseOpen,
                   QCoreApplication::translate("IndexBuild", "Could not index the database '%1': %2").arg(name, why)};
}

// Working memory of one thread per character of its batch: the character
// and its place, two pairs and a placed pair, twice for the sorts.
constexpr std::uint64_t kBatchBytesPerChar = 2 * sizeof(std::uint32_t) + 4 * sizeof(std::uint64_t) + 2 * 2 * sizeof(std::uint64_t);

// Gives each thread a quarter of the budget, divided by the bytes one batch character needs,
// clamped to 32,768..2,097,152. For example, with 512 MiB and 2 threads: 72 bytes per character
// gives 536,870,912 / 4 / 2 / 72 = 932,067 characters.
std::size_t batchCapacityFor(const BuildOptions &options, int threads)
{
    const std::uint64_t share = options.memoryBudget / 4 / std::uint64_t(threads) / kBatchBytesPerChar;
    return std::size_t(std::clamp<std::uint64_t>(share, 1 << 15, 1 << 21));
}

Result<CatalogueData> build(const IndexSource &source, PostingSink &sink, const BuildOptions &options)
{
    Handle own(nullptr, sqlite3_close_v2);
    sqlite3 *db = source.handle;
    if (!db) {
        own = openReadOnly(source.path);
        if (!own)
            return buildFailure(source, QCoreApplication::translate("IndexBuild", "cannot open the file"));
        db = own.get();
        // One read transaction for the catalogue and this thread's reads,
        // which also keeps writers out while the other threads read.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    }
    Result<CatalogueData> catalogue = readCatalogue(db, options.cancel);
    if (!catalogue)
        return buildFailure(source, catalogue.failure().description);
    if (options.catalogueRead)
        options.catalogueRead(catalogue.value());
    // A given connection may only be read on the calling thread, so it gets one thread.
    const int threads = source.handle ? 1 : std::max(1, options.threads);
    const std::size_t capacity = batchCapacityFor(options, threads);
    // Continuing the example: 2 × 932,067 × 72 + 64 MiB = 201,326,512 bytes, which leaves
    // 335,544,400 bytes for the run store. When the working memory exceeds the budget, the store
    // gets 0.
    const std::uint64_t working = std::uint64_t(threads) * capacity * kBatchBytesPerChar + options.memoryBudget / 8;
    RunStore runs(options.scratchFolder, options.memoryBudget > working ? options.memoryBudget - working : 0);
    BuildState state(catalogue.value(), options, runs, capacity);
    {
        Helpers helpers(state);
        helpers.start(threads - 1, source.path);
        // The calling thread also indexes, on db. The block ends only after the helpers have been
        // joined.
        ChunkIndexer(state, db).run();
    }
    // Ends the read transaction opened above, after every thread has finished reading.
    if (own)
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Cancellation is checked before the error, so a cancelled build reports "cancelled" even when
    // no error was recorded.
    if (options.cancel && options.cancel->load())
        return buildFailure(source, QCoreApplication::translate("IndexBuild", "cancelled"));
    if (!state.error().isEmpty())
        return buildFailure(source, state.error());
    // The store must be finished before its runs can be merged.
    if (!runs.finish())
        return buildFailure(source, runs.error());
    if (const Status merged = mergeRuns(runs, sink, threads, options.cancel); !merged)
        return buildFailure(source, merged.failure().description);
    // Set only on success, once every chunk has been counted.
    catalogue->contentBytes = state.contentBytes();
    return catalogue;
}
}

// Catches an allocation failure on the calling thread, for example while reading the catalogue or
// during the merge, and turns it into a failure.
Result<CatalogueData> collectPostings(const IndexSource &source, PostingSink &sink, const BuildOptions &options)
{
    try {
        return build(source, sink, options);
    } catch (const std::bad_alloc &) {
        return buildFailure(source, QCoreApplication::translate("IndexBuild", "out of memory"));
    }
}
