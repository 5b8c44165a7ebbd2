#pragma once

#include "concordance.h"
#include "databaselocation.h"
#include "failure.h"
#include "resultwalk.h"

#include <QString>

#include <atomic>
#include <cstddef>
#include <functional>

class ConcordanceQuery;
class TermIndexRegistry;
class VariantTable;

// How making a concordance ended.
enum class ConcordanceEnd {
    Lines,   // occurrences found
    NoQuery, // the query lists every record or has no term: nothing to look for
    NoLines, // the query's terms occur nowhere
    Failed,  // the database could not be read, or a term not compiled
    Cancelled, // the reader abandoned the read: nothing to show
};

struct ConcordanceOutcome {
    ConcordanceEnd end = ConcordanceEnd::Failed;
    Concordance concordance; // Lines: the lines in result order
    Failure failure;         // Failed (interruptedFailure() when abandoned)
};

// The most lines a concordance holds; the occurrences beyond are counted
// (Concordance::occurrences) but get no line.
inline constexpr std::size_t kConcordanceLineCap = 2'000'000;

// The records the query finds, told the way the walk over a query's
// records reads them (through the index where it serves). The filter refers
// to terms, which must outlive it.
RecordFilter concordanceFilter(const ConcordanceQuery &terms);

// Reads the content of the records the query finds in the database at
// location, in the result list's order (date descending with ties by row
// id, or row id order for "+"), through the walk over a query's records
// (forEachResultRecord: the kept index where there is one), and makes a line
// for every occurrence of its terms with width characters each side, up to
// lineCap lines. No statement text is made from the query. With variants,
// the terms are read as the variant search reads them
// (ConcordanceQuery::fromQueryText). When cancel (may be null) is set, it
// stops within moments: Cancelled. Shows nothing; safe to run on a worker
// thread.
ConcordanceOutcome readConcordance(const DatabaseLocation &location, const QString &queryText, int width,
                                   const VariantTable *variants = nullptr, TermIndexRegistry *index = nullptr,
                                   const std::atomic<bool> *cancel = nullptr,
                                   std::size_t lineCap = kConcordanceLineCap);

// The same for a query already read (an extended one among them:
// ConcordanceQuery::fromExtended, whose lines are the occurrences that take
// part in each record's match).
ConcordanceOutcome readConcordance(const DatabaseLocation &location, const ConcordanceQuery &query, int width,
                                   TermIndexRegistry *index = nullptr, const std::atomic<bool> *cancel = nullptr,
                                   std::size_t lineCap = kConcordanceLineCap);

// The same lines, handed to emit one record at a time (a concordance of
// that record and its lines, kept only for the call) as they are found, in
// result order, without holding them: for output that is written as it is
// made. The outcome's concordance is empty but for its counts.
using ConcordanceEmit = std::function<void(const Concordance &one)>;
ConcordanceOutcome streamConcordance(const DatabaseLocation &location, const QString &queryText, int width,
                                     const VariantTable *variants, TermIndexRegistry *index,
                                     const std::atomic<bool> *cancel, const ConcordanceEmit &emit);
// The same for a query already read.
ConcordanceOutcome streamConcordance(const DatabaseLocation &location, const ConcordanceQuery &query, int width,
                                     TermIndexRegistry *index, const std::atomic<bool> *cancel,
                                     const ConcordanceEmit &emit);
