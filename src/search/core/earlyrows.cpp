/*
 * Gives the top of a search before the term index is ready, using a catalogue that lists records
 * in result order. The registry overload passes on to the order-source overload when the registry
 * already holds a provisional catalogue. Otherwise, for a plain list of every record by date, it
 * reads that catalogue itself under a read lock and keeps it for later searches. The order-source
 * overload takes a read lock, asks for the order, and either lists every record or reads each
 * record's content by row id and tests it. It stops at wanted rows, at the end of the budget, or
 * on cancel. Every row points into the catalogue's text, which the rows keep alive.
 */
#include "earlyrows.h"

#include "catalogue.h"
#include "contentdatabase.h"
#include "filestamp.h"
#include "indexbuildcatalogue.h"
#include "jetstatement.h"
#include "termindexregistry.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

namespace {

// A row that points into the catalogue (kept alive by the rows) rather
// than copying its texts.
ResultRow rowOf(const CatalogueData &catalogue, std::size_t ordinal)
{
    const auto text = [&](std::size_t from, std::size_t to) {
        // fromRawData wraps the catalogue's UTF-16 text without copying, so the row is only valid
        // while the catalogue lives.
        return QString::fromRawData(reinterpret_cast<const QChar *>(catalogue.text.data() + from), qsizetype(to - from));
    };
    // Each record owns two slices between consecutive offsets: record 3 uses offsets[6] to
    // offsets[7] for the first text and offsets[7] to offsets[8] for the second.
    return ResultRow{text(catalogue.offsets[2 * ordinal], catalogue.offsets[2 * ordinal + 1]),
                     text(catalogue.offsets[2 * ordinal + 1], catalogue.offsets[2 * ordinal + 2])};
}

// The ordinals in the statement's order: the catalogue's (date descending)
// or by row id.
std::vector<std::uint32_t> ordinalsIn(const CatalogueData &catalogue, RowOrder order)
{
    std::vector<std::uint32_t> ordinals(catalogue.size());
    // Identity order is the catalogue's own order, which is already date descending; only RowId
    // order needs a sort.
    std::iota(ordinals.begin(), ordinals.end(), 0u);
    if (order == RowOrder::RowId)
        std::sort(ordinals.begin(), ordinals.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return catalogue.rowids[a] < catalogue.rowids[b]; });
    return ordinals;
}

struct StatementCloser {
    void operator()(sqlite3_stmt *stmt) const { sqlite3_finalize(stmt); }
};
}

std::optional<EarlyRows> earlyResultRows(const DatabaseLocation &location, const QString &statement,
                                         TermIndexRegistry &index, std::size_t wanted,
                                         std::chrono::milliseconds budget, const std::atomic<bool> *cancel)
{
    const QString &path = location.database;
    if (path.isEmpty())
        return std::nullopt;
    // The lambda asks the registry again each time it is called, so it is asked under the read
    // lock that the other overload takes.
    if (index.provisionalCatalogue(path))
        return earlyResultRows(location, statement, [&] { return index.provisionalCatalogue(path); }, wanted, budget,
                               cancel);
    // A list of every record without an index is the order itself: it is
    // read as such and kept for the searches that follow while the index
    // is built.
    const auto translated = translateJetStatement(statement);
    // Only a statement that lists every record by date is read this way. The file must be SQLite
    // with no pending writes and no index ready; any other case returns nothing.
    if (!translated.ok() || !translated->catalogue.fits || translated->catalogue.filter != CatalogueForm::Everything
        || translated->catalogue.order != RowOrder::DateDescending
        || ContentDatabase::detectFormat(path) != ContentDatabase::Format::SQLite || hasPendingWrites(path)
        || index.indexFor(path))
        return std::nullopt;
    auto db = ContentDatabase::openReadOnly(path);
    // The lock is taken before the stamp is read, so the stamp and the catalogue describe the same
    // state of the file.
    if (!db.ok() || !ContentDatabase::beginRead(db.value().get()))
        return std::nullopt;
    const FileStamp stamp = FileStamp::of(path);
    auto read = readCatalogue(db.value().get(), cancel);
    // Without a valid stamp, the catalogue could not be tied to a state of the file, so nothing is
    // kept.
    if (!read.ok() || !stamp.valid())
        return std::nullopt;
    auto catalogue = std::make_shared<const CatalogueData>(std::move(read).value());
    index.keepProvisionalCatalogue(stamp, catalogue);
    EarlyRows early;
    early.rows.keepAlive = catalogue;
    early.rows.reserve(catalogue->size());
    for (std::size_t ordinal = 0; ordinal < catalogue->size(); ++ordinal)
        early.rows.push_back(rowOf(*catalogue, ordinal));
    // Every record is in the result, so this list is the whole answer.
    early.complete = true;
    return early;
}

std::optional<EarlyRows> earlyResultRows(const DatabaseLocation &location, const QString &statement,
                                         const RecordOrderSource &order, std::size_t wanted,
                                         std::chrono::milliseconds budget, const std::atomic<bool> *cancel)
{
    // The budget counts from here, so opening the file and reading the order use part of it.
    const auto started = std::chrono::steady_clock::now();
    const QString &path = location.database;
    if (path.isEmpty())
        return std::nullopt;
    const auto translated = translateJetStatement(statement);
    // A statement whose result is empty gets no early answer here.
    if (!translated.ok() || !translated->catalogue.fits || translated->catalogue.filter == CatalogueForm::Nothing
        || ContentDatabase::detectFormat(path) != ContentDatabase::Format::SQLite)
        return std::nullopt;
    const CatalogueForm &form = translated->catalogue;
    auto db = ContentDatabase::openReadOnly(path);
    if (!db.ok() || !ContentDatabase::beginRead(db.value().get()))
        return std::nullopt;
    // Asked again under the read lock: the file cannot change from here on.
    const std::shared_ptr<const CatalogueData> catalogue = order();
    if (!catalogue)
        return std::nullopt;
    const std::vector<std::uint32_t> ordinals = ordinalsIn(*catalogue, form.order);
    EarlyRows early;
    early.rows.keepAlive = catalogue;
    if (form.filter == CatalogueForm::Everything) {
        early.rows.reserve(ordinals.size());
        for (const std::uint32_t ordinal : ordinals)
            early.rows.push_back(rowOf(*catalogue, ordinal));
        early.complete = true;
        return early;
    }
    // With a filter and wanted at 0, no row could ever be returned.
    if (wanted == 0)
        return std::nullopt;
    sqlite3_stmt *raw = nullptr;
    if (sqlite3_prepare_v2(db.value().get(), "SELECT content FROM maindata WHERE _rowid_ = ?", -1, &raw, nullptr)
        != SQLITE_OK)
        return std::nullopt;
    const std::unique_ptr<sqlite3_stmt, StatementCloser> read(raw);
    const PatternGroup &group = *translated->groups.front();
    std::size_t visited = 0;
    for (const std::uint32_t ordinal : ordinals) {
        // Cancel and budget are checked before each record, so at most one content read runs past
        // either.
        if ((cancel && cancel->load(std::memory_order_relaxed)) || std::chrono::steady_clock::now() - started > budget)
            break;
        sqlite3_reset(read.get());
        sqlite3_bind_int64(read.get(), 1, catalogue->rowids[ordinal]);
        const int rc = sqlite3_step(read.get());
        // A missing row id means the order does not describe this file; a partial list is not
        // returned then.
        if (rc != SQLITE_ROW)
            return std::nullopt; // not the file the order was read from, or unreadable
        // Records with NULL content still count as visited, because they were checked.
        ++visited;
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(read.get(), 0));
        if (!text)
            continue; // NULL content is in no result
        if (group.matches(std::string_view(text, std::size_t(sqlite3_column_bytes(read.get(), 0))))) {
            early.rows.push_back(rowOf(*catalogue, ordinal));
            // If the wanted row is also the last ordinal, visited equals the count, and the result
            // is marked complete.
            if (early.rows.size() == wanted)
                break;
        }
    }
    // Cancel always gives nullopt, even when some rows were found.
    if (cancel && cancel->load(std::memory_order_relaxed))
        return std::nullopt;
    early.complete = visited == ordinals.size();
    // A budget that ran out before any match gives nothing. Rows found before it ran out are
    // returned as a prefix, with complete false.
    if (early.rows.empty() && !early.complete)
        return std::nullopt;
    return early;
}
