/*
 * Visits, through a callback that can stop the walk, the maindata records whose content a
 * RecordFilter accepts. forEachResultRecord tries the index path first: withFreshIndex opens a
 * read-only connection, takes the read lock and asks the registry again, then walkCandidates reads
 * the filter's candidates by row id. When the index cannot serve, walkScanned makes one pass in
 * storage order. If the result must be ordered, the found records are then ranked by date or row
 * id and visited in that order. Contents are kept up to a budget and the rest are read again.
 * Cancellation is checked for each record and ends in interruptedFailure().
 */
#include "resultwalk.h"

#include "collectionindex.h"
#include "contentdatabase.h"
#include "dateorder.h"
#include "termindexregistry.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

// Contents of the result kept from the scan for the ordered visit; beyond
// it a record's content is read again by row id.
constexpr std::size_t kKeptContentBudget = std::size_t(64) << 20;

bool isSet(const std::atomic<bool> *flag)
{
    // A null flag means the walk cannot be cancelled.
    return flag && flag->load(std::memory_order_relaxed);
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    // A NULL column gives an empty QString. The byte count is asked after sqlite3_column_text, so
    // it counts the UTF-8 form.
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

std::string_view columnBytes(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    // The view points into SQLite's memory and lasts only until the statement steps, resets or is
    // finalized. A NULL column gives an empty view.
    return std::string_view(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, column)));
}

Failure readFailure(const QString &path, const QString &reason)
{
    // Every read failure is reported under the DatabaseOpen number, naming the file and the
    // reason.
    return Failure{FailureNumber::DatabaseOpen,
                   QCoreApplication::translate("ConcordanceSource", "Could not read the records of the database '%1': %2")
                       .arg(path, reason)};
}

Failure readFailure(sqlite3 *db, const QString &path)
{
    return readFailure(path, QString::fromUtf8(sqlite3_errmsg(db)));
}

Statement prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    // On failure the handle is empty; callers test it and take the reason from sqlite3_errmsg.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return Statement(nullptr, sqlite3_finalize);
    return Statement(stmt, sqlite3_finalize);
}

// The index path under the read lock: the candidates in result order, read
// by row id. nullopt when the index cannot serve (a record it names is not
// there, it turned out damaged, too many candidates): the caller then scans.
std::optional<Result<WalkSummary>> walkCandidates(sqlite3 *handle, const CollectionIndex &index,
                                                  const DatabaseLocation &location, const RecordFilter &filter,
                                                  const std::atomic<bool> *cancel,
                                                  const std::function<bool(const ResultRecord &)> &visit)
{
    // nullopt from the filter means the index cannot name the candidates of this filter.
    std::optional<Roaring> candidates = filter.candidates(index);
    // Records read one by one cost more than their share of a scan in
    // storage order: beyond a fifth of the records the scan is faster.
    if (!candidates || candidates->cardinality() * 5 > index.recordCount())
        return std::nullopt;
    // For date order the candidates are taken in ascending ordinal, which this path treats as
    // result order. For row id order, the index reorders them.
    const std::vector<std::uint32_t> ordinals = filter.order == RowOrder::DateDescending
                                                    ? std::vector<std::uint32_t>(candidates->begin(), candidates->end())
                                                    : index.inRowidOrder(*candidates);
    WalkSummary summary;
    ResultRecord record;
    const bool read = readIndexedContent(handle, index, ordinals, cancel,
                                         [&](std::uint32_t ordinal, std::string_view content) {
                                             // A rejected candidate is skipped, and the read goes
                                             // on.
                                             if (!filter.accepts(content))
                                                 return true;
                                             record.rowid = index.rowid(ordinal);
                                             record.subject = index.subject(ordinal);
                                             record.htm = index.htm(ordinal);
                                             record.content = content;
                                             // resultRow counts only accepted records, from 1.
                                             record.resultRow = ++summary.resultRecords;
                                             // When visit returns false, the read stops;
                                             // readIndexedContent then still returns true.
                                             summary.stopped = !visit(record);
                                             return !summary.stopped;
                                         });
    // Cancel is checked first, because a cancelled read also returns false and must not turn into
    // a fallback scan.
    if (isSet(cancel))
        return Result<WalkSummary>(interruptedFailure());
    if (!read || index.damaged()) {
        if (summary.resultRecords > 0) // records were handed over: they cannot be taken back
            return Result<WalkSummary>(readFailure(location.database, QCoreApplication::translate(
                                                                          "ConcordanceSource", "the file changed while it was read")));
        // Nothing has been handed over yet, so the caller can still scan from the start.
        return std::nullopt;
    }
    return Result<WalkSummary>(summary);
}

// The index path: nullopt when no index made from the file as it is now
// can serve.
std::optional<Result<WalkSummary>> walkIndexed(TermIndexRegistry &registry, const DatabaseLocation &location,
                                               const RecordFilter &filter, const std::atomic<bool> *cancel,
                                               const std::function<bool(const ResultRecord &)> &visit)
{
    // A filter without a candidates function never uses the index, and no extra connection is
    // opened.
    if (!filter.candidates)
        return std::nullopt;
    std::optional<Result<WalkSummary>> walked;
    // walked stays nullopt when withFreshIndex finds no usable index.
    withFreshIndex(registry, location.database, [&](sqlite3 *handle, const std::shared_ptr<const CollectionIndex> &index) {
        walked = walkCandidates(handle, *index, location, filter, cancel, visit);
    });
    return walked;
}

// A record of the result found by the scan, before the result is in order.
struct Found {
    std::int64_t rowid = 0;
    QString subject;
    QString htm;
    std::optional<std::string> content; // kept within the budget
};

// The place of each found record in the search's order: by row id for a
// list without an ordering clause, else by date.
std::optional<std::vector<std::uint32_t>> resultPlaces(sqlite3 *db, RowOrder order, const std::vector<DatedRow> &rows,
                                                       std::string &error)
{
    // The date ordering is left to placesByDate, which may report through error.
    if (order == RowOrder::DateDescending)
        return placesByDate(db, rows, error);
    // Indices are sorted by row id and then inverted, so places[i] is the rank of row i. For
    // example, row ids 7, 3, 5 give byRowId 1, 2, 0 and places 2, 0, 1.
    std::vector<std::uint32_t> byRowId(rows.size());
    std::iota(byRowId.begin(), byRowId.end(), 0u);
    std::sort(byRowId.begin(), byRowId.end(),
              [&](std::uint32_t a, std::uint32_t b) { return rows[a].rowId < rows[b].rowId; });
    std::vector<std::uint32_t> places(rows.size());
    for (std::size_t place = 0; place < byRowId.size(); ++place)
        places[byRowId[place]] = std::uint32_t(place);
    return places;
}

// The scan: one pass over the table in its storage order, the fastest;
// the records found are then visited in result order.
Result<WalkSummary> walkScanned(const DatabaseLocation &location, const RecordFilter &filter,
                                const std::atomic<bool> *cancel,
                                const std::function<bool(const ResultRecord &)> &visit)
{
    // The scan opens its own connection and takes no read lock through beginRead.
    auto db = ContentDatabase::openReadOnly(location.database);
    if (!db.ok())
        return db.failure();
    sqlite3 *handle = db.value().get();
    // The date is read only where the result is ordered by it.
    const bool byDate = filter.inResultOrder && filter.order == RowOrder::DateDescending;
    // Column 3 is content and column 4 is the date in both statements; the date is read only for
    // date order.
    Statement stmt = prepare(handle, byDate ? "SELECT _rowid_, subject, htm, content, date FROM maindata"
                                            : "SELECT _rowid_, subject, htm, content FROM maindata");
    if (!stmt)
        return readFailure(handle, location.database);
    std::vector<Found> found;
    std::vector<DatedRow> dated;
    std::size_t kept = 0;
    WalkSummary summary;
    ResultRecord record;
    int rc;
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
        // Cancellation is checked once for each stepped row, before the row is tested.
        if (isSet(cancel))
            return interruptedFailure();
        sqlite3_stmt *row = stmt.get();
        // A record whose content is NULL is never in the result.
        if (sqlite3_column_type(row, 3) == SQLITE_NULL)
            continue;
        const std::string_view content = columnBytes(row, 3);
        if (!filter.accepts(content))
            continue;
        // For an unordered walk, each accepted record is visited at once in storage order and
        // nothing is kept.
        if (!filter.inResultOrder) {
            record.rowid = sqlite3_column_int64(row, 0);
            record.subject = columnText(row, 1);
            record.htm = columnText(row, 2);
            record.content = content;
            ++summary.resultRecords;
            summary.stopped = !visit(record);
            if (summary.stopped)
                return summary;
            continue;
        }
        Found accepted{sqlite3_column_int64(row, 0), columnText(row, 1), columnText(row, 2), std::nullopt};
        // Contents are kept while their total stays within 64 MiB. For example, with 60 MiB kept,
        // a 5 MiB content is dropped and read again later, while a following 3 MiB one is still
        // kept.
        if (kept + content.size() <= kKeptContentBudget) {
            accepted.content.emplace(content);
            kept += content.size();
        }
        DatedRow date;
        date.rowId = accepted.rowid;
        if (byDate)
            date.date.reset(sqlite3_value_dup(sqlite3_column_value(row, 4)));
        dated.push_back(std::move(date));
        found.push_back(std::move(accepted));
    }
    // Any end other than SQLITE_DONE is a read error.
    if (rc != SQLITE_DONE)
        return readFailure(handle, location.database);
    if (!filter.inResultOrder)
        return summary;
    stmt.reset(); // the read ends here: ordering writes only SQLite's temporary space
    std::string error;
    const auto places = resultPlaces(handle, filter.order, dated, error);
    if (!places)
        return readFailure(location.database, QString::fromUtf8(error.c_str()));
    dated.clear();
    // This inverts places: inOrder[p] is the index in found of the record at place p.
    std::vector<std::uint32_t> inOrder(found.size());
    for (std::size_t i = 0; i < found.size(); ++i)
        inOrder[(*places)[i]] = std::uint32_t(i);
    // This statement is needed only for contents beyond the budget, so a failed prepare matters
    // only when such a record is reached.
    Statement reread = prepare(handle, "SELECT content FROM maindata WHERE _rowid_ = ?1");
    for (const std::uint32_t i : inOrder) {
        if (isSet(cancel))
            return interruptedFailure();
        Found &f = found[i];
        std::string_view content;
        if (f.content) {
            content = *f.content;
        } else {
            if (!reread)
                return readFailure(handle, location.database);
            sqlite3_bind_int64(reread.get(), 1, f.rowid);
            // A missing row or a read error ends the walk with a read failure, even after records
            // were visited.
            if (sqlite3_step(reread.get()) != SQLITE_ROW)
                return readFailure(handle, location.database);
            content = columnBytes(reread.get(), 0);
        }
        record.rowid = f.rowid;
        record.subject = std::move(f.subject);
        record.htm = std::move(f.htm);
        record.content = content;
        record.resultRow = ++summary.resultRecords;
        summary.stopped = !visit(record);
        // The kept copy is freed once visited, so the memory held shrinks as the walk proceeds.
        f.content.reset();
        // The statement is reset only after visit, since content may point into its row; the reset
        // lets it be bound again.
        if (reread)
            sqlite3_reset(reread.get());
        if (summary.stopped)
            break;
    }
    return summary;
}
}

// Runs use on SQLite files only, with a read-only connection holding the read lock and the
// registry's index, and returns whether use ran.
bool withFreshIndex(TermIndexRegistry &registry, const QString &database,
                    const std::function<void(sqlite3 *, const std::shared_ptr<const CollectionIndex> &)> &use)
{
    if (ContentDatabase::detectFormat(database) != ContentDatabase::Format::SQLite || !registry.indexFor(database))
        return false; // none yet: no extra connection
    auto db = ContentDatabase::openReadOnly(database);
    if (!db.ok())
        return false;
    sqlite3 *handle = db.value().get();
    // COMMIT ends the read on every return after this point. The guard is declared after db, so it
    // runs before db's connection is released.
    const std::unique_ptr<sqlite3, void (*)(sqlite3 *)> endRead(handle, [](sqlite3 *open) {
        sqlite3_exec(open, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Asked again under the read lock: the file cannot change from here on.
    const std::shared_ptr<const CollectionIndex> index
        = ContentDatabase::beginRead(handle) ? registry.indexFor(database) : nullptr;
    // A missing or damaged index is never handed to use.
    if (!index || index->damaged())
        return false;
    use(handle, index);
    return true;
}

// The closure holds its own copies of all and patterns, so it can be called after the caller's
// list is gone.
std::function<std::optional<Roaring>(const CollectionIndex &)> patternCandidates(bool all, const QStringList &patterns)
{
    return [all, patterns](const CollectionIndex &index) -> std::optional<Roaring> {
        std::optional<CollectionIndex::Answer> answer = index.answer(all, patterns);
        if (!answer)
            return std::nullopt;
        // nullopt when the index cannot answer these patterns; otherwise the answer's ordinals are
        // the candidates.
        return std::move(answer->ordinals);
    };
}

// Returns true when every ordinal was read or visit stopped the read. It returns false on cancel,
// a failed prepare, a read error, or a row id the table lacks.
bool readIndexedContent(sqlite3 *db, const CollectionIndex &index, const std::vector<std::uint32_t> &ordinals,
                        const std::atomic<bool> *cancel,
                        const std::function<bool(std::uint32_t ordinal, std::string_view content)> &visit)
{
    const Statement stmt = prepare(db, "SELECT content FROM maindata WHERE _rowid_ = ?1");
    if (!stmt)
        return false;
    for (const std::uint32_t ordinal : ordinals) {
        if (isSet(cancel))
            return false;
        sqlite3_bind_int64(stmt.get(), 1, index.rowid(ordinal));
        const int step = sqlite3_step(stmt.get());
        // A row whose content is NULL is skipped without calling visit.
        if (step == SQLITE_ROW && sqlite3_column_type(stmt.get(), 0) != SQLITE_NULL) {
            // Returning false from visit ends early, and this still counts as a complete read.
            if (!visit(ordinal, columnBytes(stmt.get(), 0)))
                return true;
        } else if (step != SQLITE_ROW && step != SQLITE_DONE) {
            return false;
        } else if (step == SQLITE_DONE) {
            return false; // a record the index names is not there
        }
        // The statement is reset so it can be bound to the next row id.
        sqlite3_reset(stmt.get());
    }
    return true;
}

Result<WalkSummary> forEachResultRecord(const DatabaseLocation &location, const RecordFilter &filter,
                                        TermIndexRegistry *index, const std::atomic<bool> *cancel,
                                        const std::function<bool(const ResultRecord &)> &visit)
{
    // With no registry, or when the index path gives nullopt, the scan runs. Any Result from the
    // index path is final, including a failure.
    if (index)
        if (auto walked = walkIndexed(*index, location, filter, cancel, visit))
            return std::move(*walked);
    return walkScanned(location, filter, cancel, visit);
}
