/*
 * Runs an extended query over a database and hands back rows in the shape runSearch uses.
 * runExtendedSearch tries the term index first: the matcher's judge settles what the index can,
 * and its matches reads the content of the rest. When that gives no answer, every record is walked
 * through extendedFilter, which orders rows by date and lets the matcher decide each one. Either
 * result then passes through outcomeOf.
 */
#include "extendedsearch.h"

#include "extendedcandidates.h"
#include "extendedmatcher.h"
#include "indexverdict.h"
#include "queryplan.h"
#include "searchmessages.h"

RecordFilter extendedFilter(const ExtendedMatcher &matcher)
{
    RecordFilter filter;
    filter.order = RowOrder::DateDescending;
    // Both lambdas hold matcher by reference, so the filter is only usable while matcher lives.
    filter.accepts = [&matcher](std::string_view content) { return matcher.matches(content); };
    filter.candidates = [&matcher](const CollectionIndex &index) { return matcher.candidates(index); };
    return filter;
}

namespace {
SearchOutcome outcomeOf(Result<ResultRows> listed, const QString &queryText, const SearchCancel *cancel)
{
    // Cancellation is tested before success, so a search cancelled after rows came back still
    // reports Cancelled rather than a partial list.
    if ((cancel && cancel->cancelled()) || (!listed.ok() && isInterrupted(listed.failure())))
        return SearchOutcome{SearchEnd::Cancelled, {}, {}, {}};
    if (!listed.ok())
        return SearchOutcome{SearchEnd::Failed, {}, {}, listed.failure()};
    if (listed.value().empty())
        return SearchOutcome{SearchEnd::NoRows, {}, noResultMessage(queryText), {}};
    return SearchOutcome{SearchEnd::Rows, std::move(listed).value(), {}, {}};
}
}

SearchOutcome runExtendedSearch(const ExtendedMatcher &matcher, const QString &queryText,
                                const DatabaseLocation &location, TermIndexRegistry *index, const SearchCancel *cancel)
{
    // With no clause nothing narrows the records, so this becomes the plain search of an empty
    // query.
    if (!matcher.hasClauses())
        return runSearch(buildQuery(QString()), location, index, cancel);
    if (index) {
        // The index alone lists what it decides; only the records it cannot
        // decide are read.
        std::optional<Result<ResultRows>> listed = listThroughIndex(
            *index, location,
            [&matcher, cancel](const CollectionIndex &kept) { return matcher.judge(kept, cancel ? cancel->flag() : nullptr); },
            [&matcher](std::string_view content) { return matcher.matches(content); }, cancel ? cancel->flag() : nullptr);
        // An empty optional means the index gave no answer; the walk below reads the records
        // instead, still passing index so forEachResultRecord can use its candidates.
        if (listed)
            return outcomeOf(std::move(*listed), queryText, cancel);
    }
    ResultRows rows;
    const Result<WalkSummary> walked = forEachResultRecord(location, extendedFilter(matcher), index,
                                                           cancel ? cancel->flag() : nullptr,
                                                           [&rows](const ResultRecord &record) {
                                                               rows.push_back(ResultRow{record.subject, record.htm});
                                                               return true;
                                                           });
    if (!walked.ok())
        return outcomeOf(walked.failure(), queryText, cancel);
    return outcomeOf(std::move(rows), queryText, cancel);
}
