#pragma once

#include "databaselocation.h"
#include "resultrow.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

struct CatalogueData;
class TermIndexRegistry;

// The first rows of a search, found before the whole result while the
// term index is still being built: the records are taken in result order
// (the order the build has read first, TermIndexRegistry::
// provisionalCatalogue) and their content read by row id until enough
// rows are found.
struct EarlyRows {
    ResultRows rows;       // the first rows of the result, in its order
    bool complete = false; // rows is the whole result
};

// Up to wanted rows from the top of the statement's result in the SQLite
// file at location, or the whole result when it is the list of every record
// or was read within budget. A list of every record, asked for while no
// order is known and no index is ready, reads the order (the build's first
// step) and keeps it in the registry for the searches that follow. nullopt when there is no early answer: no
// order is known for the file as it is now, the statement has another form,
// the budget ran out before a row was found, the file cannot be read, or
// cancel (may be null) was set. The rows are those the statement gives, in
// its order: the full search that follows begins with them.
std::optional<EarlyRows> earlyResultRows(const DatabaseLocation &location, const QString &statement,
                                         TermIndexRegistry &index, std::size_t wanted,
                                         std::chrono::milliseconds budget, const std::atomic<bool> *cancel);

// The same with the order given: order() is asked under the read lock and
// answers the file's records in result order as the file is then, or
// nullptr when it cannot tell.
using RecordOrderSource = std::function<std::shared_ptr<const CatalogueData>()>;
std::optional<EarlyRows> earlyResultRows(const DatabaseLocation &location, const QString &statement,
                                         const RecordOrderSource &order, std::size_t wanted,
                                         std::chrono::milliseconds budget, const std::atomic<bool> *cancel);
