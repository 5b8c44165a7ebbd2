#pragma once

#include "databaselocation.h"
#include "failure.h"
#include "resultrow.h"

#include <roaring/roaring.hh>

#include <atomic>
#include <functional>
#include <optional>
#include <string_view>

class CollectionIndex;
class TermIndexRegistry;

// What a term index tells of a query's records: those it knows are in the
// result, and those whose content must decide (none in both).
struct IndexVerdict {
    Roaring matching;
    Roaring undecided;
};

// Lists a query's records (date descending, ties by row id) through the
// index the registry keeps for the SQLite file at location as it now is,
// under one read lock: verdict's matching records without reading their
// content, its undecided ones where accepts(content) holds, read by row id.
// nullopt when the index cannot serve (none kept, another file, damaged,
// verdict nullopt, a record it names is not there, or more undecided
// records than a scan reads faster): the caller then scans.
// interruptedFailure() when cancel (may be null) is set.
std::optional<Result<ResultRows>> listThroughIndex(TermIndexRegistry &registry, const DatabaseLocation &location,
                                                   const std::function<std::optional<IndexVerdict>(const CollectionIndex &)> &verdict,
                                                   const std::function<bool(std::string_view content)> &accepts,
                                                   const std::atomic<bool> *cancel);
