/*
 * Measures how a query's hits spread over the database's folders. readDistribution walks the
 * query's result records. For each it stores the hit count and, when record detail is asked for,
 * the result row and the content length in code points. It then reads the folder sizes.
 * distributionGroups merges records and folder sizes into groups of folders cut to a depth. Each
 * group gets a title prefix its records share, and the groups come out sorted by hits.
 * commonTitlePrefix and its helpers trim names back to a separator.
 */
#include "distribution.h"

#include "concordancequery.h"
#include "concordancesource.h"
#include "resultwalk.h"

#include <QHash>

#include <algorithm>

namespace {

bool separates(QChar c)
{
    // A separator is a space, a punctuation mark or a symbol.
    return c.isSpace() || c.isPunct() || c.isSymbol();
}

QString withoutTrailingSeparators(QString text)
{
    // Chops from the end, so "Book - " becomes "Book".
    while (!text.isEmpty() && separates(text.back()))
        text.chop(1);
    return text;
}

// Groups ordered by hits, most first, then by their text in code point
// order (UTF-16 order differs from it past the surrogates).
bool comesBefore(const DistributionGroup &a, const DistributionGroup &b)
{
    if (a.hits != b.hits)
        return a.hits > b.hits;
    // Comparing UCS-4 forms orders texts by code point.
    return a.group.toUcs4() < b.group.toUcs4();
}
}

QString commonTitlePrefix(const std::vector<QString> &titles)
{
    // No titles give an empty prefix.
    if (titles.empty())
        return QString();
    // Starts from the first title, and each title shortens it to the length they share. allSame
    // stays true only if every title equals the first in full.
    QString prefix = titles.front();
    bool allSame = true;
    for (const QString &title : titles) {
        qsizetype same = 0;
        while (same < prefix.size() && same < title.size() && prefix.at(same) == title.at(same))
            ++same;
        allSame = allSame && same == title.size() && same == prefix.size();
        prefix.truncate(same);
    }
    // Truncating can split a surrogate pair, so a lone high surrogate is dropped.
    if (prefix.size() > 0 && prefix.back().isHighSurrogate())
        prefix.chop(1);
    if (!allSame) {
        // A book's name stands before the separator of its titles' parts:
        // what follows the last separator is a part's name cut short.
        qsizetype cut = prefix.size();
        // For "Book: Alpha" and "Book: Apple" the prefix "Book: A" is cut back to "Book: ", and
        // the trailing trim then gives "Book". Without any separator, cut reaches 0 and the prefix
        // stays whole.
        while (cut > 0 && !separates(prefix.at(cut - 1)))
            --cut;
        if (cut > 0)
            prefix.truncate(cut);
    }
    return withoutTrailingSeparators(prefix);
}

DistributionOutcome readDistribution(const DatabaseLocation &location, const ConcordanceQuery &query,
                                     TermIndexRegistry *index, const std::atomic<bool> *cancel,
                                     DistributionDetail detail)
{
    DistributionOutcome outcome;
    const auto fail = [&](const Failure &failure) {
        outcome.end = isInterrupted(failure) ? DistributionEnd::Cancelled : DistributionEnd::Failed;
        outcome.failure = failure;
        return outcome;
    };
    Distribution &distribution = outcome.distribution;
    // Other modes without terms fall through to the every-record case.
    if (!query.hasTerms() && query.mode() == SearchMode::AnyTerm) {
        outcome.end = DistributionEnd::NoRecords; // one of no term: none, as the search finds
        return outcome;
    }
    if (query.hasTerms()) {
        const bool records = detail == DistributionDetail::Records;
        RecordFilter filter = concordanceFilter(query);
        // Result order is asked for only with record detail; otherwise the result row is stored as
        // 0.
        filter.inResultOrder = records;
        const Result<WalkSummary> walked = forEachResultRecord(
            location, filter, index, cancel, [&](const ResultRecord &record) {
                // A record is stored even when it gives no span.
                const std::int64_t hits = std::int64_t(query.occurrences(record.content).size());
                distribution.records.push_back(Distribution::Record{record.rowid, record.subject, record.htm,
                                                                    records ? record.resultRow : 0, hits,
                                                                    records ? codePoints(record.content) : 0});
                distribution.hits += hits;
                return true;
            });
        if (!walked.ok())
            return fail(walked.failure());
    } else {
        distribution.everyRecord = true; // as the search lists them: every record, with content or not
    }
    // Folder sizes are read in both cases, and cancel can interrupt this read as well.
    Result<FolderSizes> folders = readFolderSizes(location, cancel);
    if (!folders.ok())
        return fail(folders.failure());
    distribution.folders = std::move(folders).value();
    // An every-record count is empty when there are no folders; otherwise it is empty when no
    // record was found.
    const bool none = distribution.everyRecord ? distribution.folders.isEmpty() : distribution.records.empty();
    outcome.end = none ? DistributionEnd::NoRecords : DistributionEnd::Counted;
    return outcome;
}

std::vector<DistributionGroup> distributionGroups(const Distribution &distribution, int depth)
{
    QHash<QString, std::size_t> at;
    std::vector<DistributionGroup> groups;
    std::vector<std::vector<QString>> titles;
    // Returns a group's index, creating one with zero counts and an empty title list the first
    // time a cut folder is seen; at, groups and titles stay parallel.
    const auto groupOf = [&](const QString &folder) -> std::size_t {
        const QString group = cutFolder(folder, depth);
        const auto found = at.constFind(group);
        if (found != at.constEnd())
            return *found;
        at.insert(group, groups.size());
        groups.push_back(DistributionGroup{group, 0, 0, 0, QString()});
        titles.emplace_back();
        return groups.size() - 1;
    };
    for (const Distribution::Record &record : distribution.records) {
        const std::size_t g = groupOf(pageFolder(record.htm));
        ++groups[g].records;
        groups[g].hits += record.hits;
        titles[g].push_back(record.title);
    }
    // Only the groups that hold a result record; of an empty query's, every
    // folder's.
    for (auto it = distribution.folders.cbegin(); it != distribution.folders.cend(); ++it) {
        const QString group = cutFolder(it.key(), depth);
        // Folders that hold no result record are skipped unless every record counts.
        if (!distribution.everyRecord && !at.contains(group))
            continue;
        const std::size_t g = groupOf(it.key());
        groups[g].characters += it->characters;
        if (distribution.everyRecord)
            groups[g].records += it->records;
    }
    for (std::size_t g = 0; g < groups.size(); ++g)
        groups[g].titlePrefix = commonTitlePrefix(titles[g]);
    // Sorted only after the prefixes are set, because titles is indexed by the groups' unsorted
    // positions.
    std::sort(groups.begin(), groups.end(), comesBefore);
    return groups;
}
