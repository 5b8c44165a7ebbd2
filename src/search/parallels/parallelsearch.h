#pragma once

#include "databaselocation.h"
#include "failure.h"
#include "parallel.h"

#include <atomic>
#include <functional>
#include <vector>

class ParallelFinder;
class TermIndexRegistry;

enum class ParallelEnd {
    Found,        // parallels listed
    NoneFound,    // the collection was read; nothing alike enough
    TooShort,     // the passage has fewer than two counted characters
    TooLong,      // more than ParallelFinder::MaxPassage
    Failed,       // the collection could not be read
    Cancelled,    // the cancel token was set
};

struct ParallelOutcome {
    ParallelEnd end = ParallelEnd::NoneFound;
    std::vector<Parallel> parallels; // by score, then identity, then the records' order
    Failure failure;
};

// Orders parallels: the highest score first, then the highest identity,
// then the records' order in the list of every record and the place.
void sortParallels(std::vector<Parallel> &parallels);

// Looks for the finder's passage in every record of the collection at
// location: through a term index made from the file as it is now (index may
// be null) only in the records sharing enough of its pairs, otherwise by
// reading every record (slower). found, when given, gets each record's
// parallels as soon as they are aligned (on the calling thread). cancel
// (may be null) ends the search with Cancelled.
ParallelOutcome findParallels(const ParallelFinder &finder, const DatabaseLocation &location, TermIndexRegistry *index,
                              const std::atomic<bool> *cancel,
                              const std::function<void(const std::vector<Parallel> &)> &found = {});
