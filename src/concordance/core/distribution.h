#pragma once

#include "databaselocation.h"
#include "failure.h"
#include "foldersizes.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <vector>

class ConcordanceQuery;
class TermIndexRegistry;

// How often and where a query's terms occur: its result records with their
// hits, and the size of every folder of the collection to weigh them by.
struct Distribution {
    struct Record {
        std::int64_t rowid = 0;
        QString title;
        QString htm;
        int resultRow = 0;           // its row in the result list (from 1)
        std::int64_t hits = 0;       // occurrences that take part, as the concordance counts its lines
        std::int64_t characters = 0; // code points of its content
    };
    std::vector<Record> records; // the result records, in result order
    FolderSizes folders;         // every folder of the collection
    std::int64_t hits = 0;
    // The query lists every record (no term, as an empty query or "-"
    // alone): records is empty and every record of folders is one of the
    // result.
    bool everyRecord = false;
};

// One folder group: the records of the result whose page's folder begins
// with group, and the size of all its records.
struct DistributionGroup {
    QString group; // folder segments joined by "\"; empty for the collection's top
    std::int64_t records = 0;    // result records
    std::int64_t hits = 0;
    std::int64_t characters = 0; // of every record of the group, in the result or not
    QString titlePrefix;         // the common beginning of its result records' titles
};

enum class DistributionEnd {
    Counted,   // result records found (every record for a query of no term)
    NoRecords, // no record is in the result
    Failed,
    Cancelled,
};

// What a reader of the distribution needs of its records.
enum class DistributionDetail {
    Records, // every record in result order (resultRow), with its characters
    Groups,  // only what the groups need: the records as read, resultRow and characters 0 (faster)
};

struct DistributionOutcome {
    DistributionEnd end = DistributionEnd::Failed;
    Distribution distribution;
    Failure failure; // Failed
};

// Counts the query's result records in the database at location (in one
// walk over them, through the kept index where it serves) and the hits in
// each: every occurrence the concordance makes a line for, so only those
// that take part in an extended query's match. The folder sizes come from
// readFolderSizes. A set cancel token (may be null) ends it within
// moments: Cancelled. Shows nothing; safe on a worker thread.
DistributionOutcome readDistribution(const DatabaseLocation &location, const ConcordanceQuery &query,
                                     TermIndexRegistry *index, const std::atomic<bool> *cancel,
                                     DistributionDetail detail = DistributionDetail::Records);

// The result's groups: folders cut to depth segments (depth < 0: whole),
// each that holds a result record, ordered by hits (most first), then by
// group text (code point order).
std::vector<DistributionGroup> distributionGroups(const Distribution &distribution, int depth);

// The common beginning of titles, cut back past trailing blanks and
// punctuation ("傷寒論．卷一", "傷寒論．卷二" give "傷寒論"); empty when
// they share none.
QString commonTitlePrefix(const std::vector<QString> &titles);
