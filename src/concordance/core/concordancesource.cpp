/*
 * Reads the records a query finds and turns their occurrences into concordance lines.
 * readConcordance gathers all the lines into one Concordance, and streamConcordance hands them out
 * one record at a time. Both go through walkConcordance. It refuses a query without terms and
 * walks the records that concordanceFilter selects. It counts occurrences and result records into
 * a counting Concordance, and calls a per-record callback only for records with at least one
 * occurrence. The query-text overloads compile the text first and return a failed outcome without
 * touching the database when a term does not compile.
 */
#include "concordancesource.h"

#include "concordancelines.h"
#include "concordancequery.h"
#include "extendedmatcher.h"
#include "resultwalk.h"

#include <utility>

namespace {

// Walks the query's records and hands each record with lines to
// takeRecord; counts every result record and occurrence in counts.
ConcordanceOutcome walkConcordance(
    const DatabaseLocation &location, const ConcordanceQuery &terms, int width, TermIndexRegistry *index,
    const std::atomic<bool> *cancel, Concordance &counts,
    const std::function<void(const ConcordanceQuery &, const ResultRecord &, const std::vector<LikeSpanFinder::Span> &)>
        &takeRecord)
{
    ConcordanceOutcome outcome;
    // With no terms nothing is read and the widths stay unset.
    if (!terms.hasTerms()) {
        outcome.end = ConcordanceEnd::NoQuery;
        return outcome;
    }
    // These are set before the walk because the lines added during it are cut at these widths; in
    // readConcordance, counts is the same concordance that receives the lines.
    counts.width = counts.heldWidth = width;
    const Result<WalkSummary> walked
        = forEachResultRecord(location, concordanceFilter(terms), index, cancel, [&](const ResultRecord &record) {
              const std::vector<LikeSpanFinder::Span> spans = terms.occurrences(record.content);
              // Every occurrence is counted, even once the line cap stops new lines, so the total
              // stays complete.
              counts.occurrences += spans.size();
              if (!spans.empty())
                  takeRecord(terms, record, spans);
              // The callback never stops the walk early; only cancel can interrupt it.
              return true;
          });
    if (!walked.ok()) {
        // An interruption becomes Cancelled with no failure stored. Any other failure keeps the
        // default end, Failed.
        if (isInterrupted(walked.failure()))
            outcome.end = ConcordanceEnd::Cancelled;
        else
            outcome.failure = walked.failure();
        return outcome;
    }
    // The result-record count comes from the walk's summary, so records with no occurrences still
    // count.
    counts.resultRecords = walked->resultRecords;
    // NoLines means the walk ended but no record gave a span.
    outcome.end = counts.occurrences == 0 ? ConcordanceEnd::NoLines : ConcordanceEnd::Lines;
    return outcome;
}

// The end is left at its default, Failed.
ConcordanceOutcome failed(const Failure &failure)
{
    ConcordanceOutcome outcome;
    outcome.failure = failure;
    return outcome;
}
}

RecordFilter concordanceFilter(const ConcordanceQuery &terms)
{
    RecordFilter filter;
    const bool all = terms.mode() != SearchMode::AnyTerm;
    // Follows the result list: date descending for all-terms modes, row id order for "+".
    filter.order = all ? RowOrder::DateDescending : RowOrder::RowId;
    // The query outlives the walk it filters.
    filter.accepts = [&terms](std::string_view content) { return terms.inResult(content); };
    // An extended matcher takes its candidates from the collection index itself, and a plain query
    // asks the index for its pattern texts, requiring all of them or any one. The raw pointer
    // stays valid while the query's shared_ptr holds the matcher.
    if (const ExtendedMatcher *extended = terms.extended())
        filter.candidates = [extended](const CollectionIndex &i) { return extended->candidates(i); };
    else
        filter.candidates = patternCandidates(all, terms.patternTexts());
    return filter;
}

ConcordanceOutcome readConcordance(const DatabaseLocation &location, const QString &queryText, int width,
                                   const VariantTable *variants, TermIndexRegistry *index,
                                   const std::atomic<bool> *cancel, std::size_t lineCap)
{
    const Result<ConcordanceQuery> query = ConcordanceQuery::fromQueryText(queryText, variants);
    // A compile failure gives an outcome whose end is Failed.
    return query.ok() ? readConcordance(location, query.value(), width, index, cancel, lineCap) : failed(query.failure());
}

ConcordanceOutcome streamConcordance(const DatabaseLocation &location, const QString &queryText, int width,
                                     const VariantTable *variants, TermIndexRegistry *index,
                                     const std::atomic<bool> *cancel, const ConcordanceEmit &emit)
{
    const Result<ConcordanceQuery> query = ConcordanceQuery::fromQueryText(queryText, variants);
    return query.ok() ? streamConcordance(location, query.value(), width, index, cancel, emit) : failed(query.failure());
}

ConcordanceOutcome readConcordance(const DatabaseLocation &location, const ConcordanceQuery &query, int width,
                                   TermIndexRegistry *index, const std::atomic<bool> *cancel, std::size_t lineCap)
{
    Concordance concordance;
    ConcordanceOutcome outcome = walkConcordance(
        location, query, width, index, cancel, concordance,
        [&](const ConcordanceQuery &, const ResultRecord &record, const std::vector<LikeSpanFinder::Span> &spans) {
            // Once the cap is reached, later records add nothing, but the walk goes on so the
            // counts stay complete. addConcordanceLines also stops at the cap within a record.
            if (concordance.lines.size() >= lineCap)
                return;
            addConcordanceLines(concordance, Concordance::Record{record.subject, record.htm, record.resultRow},
                                record.content, spans, lineCap);
        });
    // Only a finished walk hands back the concordance; Cancelled and Failed leave it empty.
    if (outcome.end == ConcordanceEnd::Lines || outcome.end == ConcordanceEnd::NoLines) {
        // Held for as long as the reader looks at them: without the room
        // the vectors grew into.
        concordance.lines.shrink_to_fit();
        concordance.records.shrink_to_fit();
        concordance.texts.shrink_to_fit();
        outcome.concordance = std::move(concordance);
    }
    return outcome;
}

ConcordanceOutcome streamConcordance(const DatabaseLocation &location, const ConcordanceQuery &query, int width,
                                     TermIndexRegistry *index, const std::atomic<bool> *cancel,
                                     const ConcordanceEmit &emit)
{
    Concordance counts;
    Concordance one;
    // walkConcordance sets the widths only on counts, so the per-record concordance needs its own.
    one.width = one.heldWidth = width;
    ConcordanceOutcome outcome = walkConcordance(
        location, query, width, index, cancel, counts,
        [&](const ConcordanceQuery &, const ResultRecord &record, const std::vector<LikeSpanFinder::Span> &spans) {
            // Cleared for each record, so emit sees only that record's lines and record.
            one.lines.clear();
            one.records.clear();
            one.texts.clear();
            addConcordanceLines(one, Concordance::Record{record.subject, record.htm, record.resultRow},
                                record.content, spans, std::size_t(-1));
            emit(one);
        });
    // The returned concordance carries only counts and widths, because the lines went to emit.
    if (outcome.end == ConcordanceEnd::Lines || outcome.end == ConcordanceEnd::NoLines) {
        counts.records.clear();
        outcome.concordance = std::move(counts);
    }
    return outcome;
}
