#include "extendedsearch.h"

#include "contentdatabase.h"
#include "extendedcandidates.h"
#include "extendedmatcher.h"
#include "queryplan.h"
#include "searchmessages.h"
#include "termindexregistry.h"

#include <QCoreApplication>

#include <sqlite3.h>

#include <memory>
#include <optional>

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt *)>;

Failure readFailure(sqlite3 *db, const QString &path)
{
    return Failure{FailureNumber::DatabaseOpen,
                   QCoreApplication::translate("ExtendedSearch", "Could not read the records of the database '%1': %2")
                       .arg(path, QString::fromUtf8(sqlite3_errmsg(db)))};
}

std::optional<Statement> prepare(sqlite3 *db, const char *sql)
{
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    return Statement(stmt, sqlite3_finalize);
}

QString columnText(sqlite3_stmt *stmt, int column)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)) : QString();
}

// The content of the current row of stmt at column, nullopt for NULL.
std::optional<std::string_view> contentOf(sqlite3_stmt *stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    return std::string_view(text ? text : "", std::size_t(sqlite3_column_bytes(stmt, column)));
}

bool cancelled(const SearchCancel *cancel) { return cancel && cancel->cancelled(); }

}

// Through the index: the candidates' content, read by row id in ordinal
// (= result) order, with titles and page paths from its catalogue.
std::optional<Result<ResultRows>> extendedRowsFromIndex(const ExtendedMatcher &matcher, TermIndexRegistry &registry,
                                                        const QString &path, const SearchCancel *cancel)
{
    if (ContentDatabase::detectFormat(path) != ContentDatabase::Format::SQLite || !registry.indexFor(path))
        return std::nullopt;
    auto db = ContentDatabase::openReadOnly(path);
    if (!db.ok())
        return std::nullopt;
    sqlite3 *handle = db.value().get();
    const std::unique_ptr<sqlite3, void (*)(sqlite3 *)> endRead(handle, [](sqlite3 *open) {
        sqlite3_exec(open, "COMMIT", nullptr, nullptr, nullptr);
    });
    // Asked again under the read lock: the file cannot change from here on.
    const std::shared_ptr<const CollectionIndex> index
        = ContentDatabase::beginRead(handle) ? registry.indexFor(path) : nullptr;
    if (!index)
        return std::nullopt;
    const std::optional<Roaring> candidates = extendedCandidates(*index, matcher.candidatePatterns());
    auto stmt = prepare(handle, "SELECT content FROM maindata WHERE _rowid_ = ?1");
    if (!candidates || !stmt)
        return std::nullopt;
    ResultRows rows;
    for (const std::uint32_t ordinal : *candidates) {
        if (cancelled(cancel))
            return Result<ResultRows>(interruptedFailure());
        sqlite3_stmt *row = stmt->get();
        sqlite3_bind_int64(row, 1, index->rowid(ordinal));
        if (sqlite3_step(row) != SQLITE_ROW)
            return std::nullopt; // not the file the index describes
        const std::optional<std::string_view> content = contentOf(row, 0);
        if (content && matcher.matches(*content))
            rows.push_back(ResultRow{index->subject(ordinal), index->htm(ordinal)});
        sqlite3_reset(row);
    }
    if (index->damaged())
        return std::nullopt;
    return Result<ResultRows>(std::move(rows));
}

namespace {

// Without an index: every record, in result order.
Result<ResultRows> scannedRows(const ExtendedMatcher &matcher, const QString &path, const SearchCancel *cancel)
{
    auto db = ContentDatabase::openReadOnly(path);
    if (!db.ok())
        return db.failure();
    sqlite3 *handle = db.value().get();
    // The order alone is sorted (dates and row ids), then each record read
    // by row id: no sort ever holds the content.
    auto order = prepare(handle, "SELECT _rowid_ FROM maindata ORDER BY date DESC, _rowid_");
    auto record = prepare(handle, "SELECT subject, htm, content FROM maindata WHERE _rowid_ = ?1");
    if (!order || !record)
        return readFailure(handle, path);
    ResultRows rows;
    int rc;
    while ((rc = sqlite3_step(order->get())) == SQLITE_ROW) {
        if (cancelled(cancel))
            return interruptedFailure();
        sqlite3_stmt *row = record->get();
        sqlite3_bind_int64(row, 1, sqlite3_column_int64(order->get(), 0));
        const int read = sqlite3_step(row);
        if (read != SQLITE_ROW)
            return readFailure(handle, path);
        const std::optional<std::string_view> content = contentOf(row, 2);
        if (content && matcher.matches(*content))
            rows.push_back(ResultRow{columnText(row, 0), columnText(row, 1)});
        sqlite3_reset(row);
    }
    if (rc != SQLITE_DONE)
        return readFailure(handle, path);
    return rows;
}
}

SearchOutcome runExtendedSearch(const ExtendedMatcher &matcher, const QString &queryText,
                                const DatabaseLocation &location, TermIndexRegistry *index, const SearchCancel *cancel)
{
    if (!matcher.hasClauses())
        return runSearch(buildQuery(QString()), location, index, cancel);
    std::optional<Result<ResultRows>> rows;
    if (index)
        rows = extendedRowsFromIndex(matcher, *index, location.database, cancel);
    if (!rows)
        rows = scannedRows(matcher, location.database, cancel);
    if (cancelled(cancel) || (!rows->ok() && isInterrupted(rows->failure())))
        return SearchOutcome{SearchEnd::Cancelled, {}, {}, {}};
    if (!rows->ok())
        return SearchOutcome{SearchEnd::Failed, {}, {}, rows->failure()};
    if (rows->value().empty())
        return SearchOutcome{SearchEnd::NoRows, {}, noResultMessage(queryText), {}};
    return SearchOutcome{SearchEnd::Rows, std::move(*rows).value(), {}, {}};
}
