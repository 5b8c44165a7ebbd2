#pragma once

#include "databaselocation.h"
#include "failure.h"
#include "jetstatement.h"

#include <QString>
#include <QStringList>

#include <roaring/roaring.hh>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class CollectionIndex;
class TermIndexRegistry;
struct sqlite3;

// Which records a query finds, told the way the walk reads them.
struct RecordFilter {
    // The order of the result list: date descending with ties by row id,
    // or row id order (a list without an ordering clause).
    RowOrder order = RowOrder::DateDescending;
    // Whether a record with this (non-NULL, UTF-8) content is in the
    // result. A record whose content is NULL never is.
    std::function<bool(std::string_view content)> accepts;
    // The ordinals of the index's records that may be in the result (more
    // may be given, never fewer); nullopt when the index cannot tell. Unset:
    // the index is not read.
    std::function<std::optional<Roaring>(const CollectionIndex &index)> candidates;
    // False for a reader that only counts: the scan then hands each record
    // over as it reads it, in storage order, with resultRow 0, and neither
    // orders nor reads any record again.
    bool inResultOrder = true;
};

// RecordFilter::candidates for a group of like patterns, all of which (or
// any of which) a record holds: what the index answers for them.
std::function<std::optional<Roaring>(const CollectionIndex &)> patternCandidates(bool all, const QStringList &patterns);

// One record of a query's result, as the walk hands it over.
struct ResultRecord {
    std::int64_t rowid = 0;
    QString subject;
    QString htm;
    std::string_view content; // UTF-8; valid during the visit only
    int resultRow = 0;        // its row in the result list, from 1
};

// What a walk did.
struct WalkSummary {
    int resultRecords = 0; // records of the result visited
    bool stopped = false;  // the visitor asked to stop
};

// Visits every record of the query's result in the database at location,
// in result order, with its content; visit returns false to stop. Where an
// index made from the file as it is now is kept in the registry (may be
// null), only its candidates are read, by row id in result order; otherwise
// the table is read in one pass in its storage order and the result's
// records are put in result order afterwards (their content kept in memory
// up to a budget, the rest read again by row id). Failures: the database
// cannot be opened or read; interruptedFailure() when cancel (may be null)
// is set.
Result<WalkSummary> forEachResultRecord(const DatabaseLocation &location, const RecordFilter &filter,
                                        TermIndexRegistry *index, const std::atomic<bool> *cancel,
                                        const std::function<bool(const ResultRecord &)> &visit);

// Opens the SQLite file database read-only, takes a read lock and, when the
// registry keeps an index made from the file as it now is (and not found
// damaged), calls use with the connection and the index; the lock ends
// when use returns. False, without calling use, otherwise.
bool withFreshIndex(TermIndexRegistry &registry, const QString &database,
                    const std::function<void(sqlite3 *, const std::shared_ptr<const CollectionIndex> &)> &use);

// Reads the content of the given ordinals of index, in the order given, by
// row id on db, and hands each non-NULL content to visit (false stops). The
// one place where content is read through an index: the search's confirming
// read and the walk share it. False when a record the index names is not in
// the file (not the file the index describes) or reading failed; cancel
// (may be null) stops it too.
bool readIndexedContent(sqlite3 *db, const CollectionIndex &index, const std::vector<std::uint32_t> &ordinals,
                        const std::atomic<bool> *cancel,
                        const std::function<bool(std::uint32_t ordinal, std::string_view content)> &visit);
