/*
 * Searches a whole collection for a prepared passage. findParallels first checks the passage's
 * length, then hands the finder's two record tests to the record walk. It fills in each record's
 * fields on the parallels that inContent returns, and sorts the gathered list once the walk ends.
 */
#include "parallelsearch.h"

#include "collectionindex.h"
#include "parallelfinder.h"
#include "resultwalk.h"

#include <algorithm>

void sortParallels(std::vector<Parallel> &parallels)
{
    // The sort is stable, so parallels equal on every key keep the order they were gathered in.
    std::stable_sort(parallels.begin(), parallels.end(), [](const Parallel &a, const Parallel &b) {
        if (a.score != b.score)
            return a.score > b.score;
        if (a.identity != b.identity)
            return a.identity > b.identity;
        if (a.resultRow != b.resultRow)
            return a.resultRow < b.resultRow;
        return a.start < b.start;
    });
}

ParallelOutcome findParallels(const ParallelFinder &finder, const DatabaseLocation &location, TermIndexRegistry *index,
                              const std::atomic<bool> *cancel,
                              const std::function<void(const std::vector<Parallel> &)> &found)
{
    ParallelOutcome outcome;
    if (finder.countedCharacters() < 2) {
        outcome.end = ParallelEnd::TooShort;
        return outcome;
    }
    if (finder.countedCharacters() > ParallelFinder::MaxPassage) {
        outcome.end = ParallelEnd::TooLong;
        return outcome;
    }
    RecordFilter filter;
    // accepts tests a record's content when records are read one by one; candidates picks records
    // through a kept index.
    filter.accepts = [&](std::string_view content) { return finder.mayHold(content); };
    filter.candidates = [&](const CollectionIndex &kept) { return finder.candidates(kept); };
    const Result<WalkSummary> walked
        = forEachResultRecord(location, filter, index, cancel, [&](const ResultRecord &record) {
              std::vector<Parallel> inRecord = finder.inContent(record.content);
              if (inRecord.empty())
                  return true;
              for (Parallel &p : inRecord) {
                  // inContent leaves the record fields empty, so they are filled here before the
                  // callback sees them.
                  p.rowid = record.rowid;
                  p.subject = record.subject;
                  p.htm = record.htm;
                  p.resultRow = record.resultRow;
              }
              // found gets the record's parallels before they are moved into the outcome.
              if (found)
                  found(inRecord);
              outcome.parallels.insert(outcome.parallels.end(), std::make_move_iterator(inRecord.begin()),
                                       std::make_move_iterator(inRecord.end()));
              return true;
          });
    if (!walked.ok()) {
        const bool interrupted = cancel && cancel->load();
        outcome.end = interrupted ? ParallelEnd::Cancelled : ParallelEnd::Failed;
        outcome.failure = walked.failure();
        // On failure or cancel no partial list is returned, although found may already have
        // received some parallels.
        outcome.parallels.clear();
        return outcome;
    }
    sortParallels(outcome.parallels);
    outcome.end = outcome.parallels.empty() ? ParallelEnd::NoneFound : ParallelEnd::Found;
    return outcome;
}
