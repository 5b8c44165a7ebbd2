#include "extendedsearch.h"

#include "extendedcandidates.h"
#include "extendedmatcher.h"
#include "queryplan.h"
#include "searchmessages.h"

RecordFilter extendedFilter(const ExtendedMatcher &matcher)
{
    RecordFilter filter;
    filter.order = RowOrder::DateDescending;
    filter.accepts = [&matcher](std::string_view content) { return matcher.matches(content); };
    filter.candidates = [&matcher](const CollectionIndex &index) {
        return extendedCandidates(index, matcher.candidatePatterns());
    };
    return filter;
}

SearchOutcome runExtendedSearch(const ExtendedMatcher &matcher, const QString &queryText,
                                const DatabaseLocation &location, TermIndexRegistry *index, const SearchCancel *cancel)
{
    if (!matcher.hasClauses())
        return runSearch(buildQuery(QString()), location, index, cancel);
    ResultRows rows;
    const Result<WalkSummary> walked = forEachResultRecord(location, extendedFilter(matcher), index,
                                                           cancel ? cancel->flag() : nullptr,
                                                           [&rows](const ResultRecord &record) {
                                                               rows.push_back(ResultRow{record.subject, record.htm});
                                                               return true;
                                                           });
    if ((cancel && cancel->cancelled()) || (!walked.ok() && isInterrupted(walked.failure())))
        return SearchOutcome{SearchEnd::Cancelled, {}, {}, {}};
    if (!walked.ok())
        return SearchOutcome{SearchEnd::Failed, {}, {}, walked.failure()};
    if (rows.empty())
        return SearchOutcome{SearchEnd::NoRows, {}, noResultMessage(queryText), {}};
    return SearchOutcome{SearchEnd::Rows, std::move(rows), {}, {}};
}
