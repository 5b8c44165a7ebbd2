/*
 * Lists a query's records through a term index when one made from the SQLite file as it now is can
 * serve. withFreshIndex supplies a connection under a read lock together with the index. The
 * verdict splits the records into known matches and undecided ones. The undecided records are read
 * by row id and tested with accepts. listed stays nullopt whenever the index declines, so the
 * caller scans instead.
 */
#include "indexverdict.h"

#include "collectionindex.h"
#include "indexedsearch.h"
#include "resultwalk.h"

std::optional<Result<ResultRows>> listThroughIndex(TermIndexRegistry &registry, const DatabaseLocation &location,
                                                   const std::function<std::optional<IndexVerdict>(const CollectionIndex &)> &verdict,
                                                   const std::function<bool(std::string_view content)> &accepts,
                                                   const std::atomic<bool> *cancel)
{
    // This stays nullopt unless the lambda below reaches an answer, including when withFreshIndex
    // finds no usable index and never calls it.
    std::optional<Result<ResultRows>> listed;
    withFreshIndex(registry, location.database, [&](sqlite3 *db, const std::shared_ptr<const CollectionIndex> &index) {
        std::optional<IndexVerdict> told = verdict(*index);
        // Records read one by one cost more than their share of a scan:
        // beyond a fifth of the records the scan is faster.
        if (!told || index->damaged() || told->undecided.cardinality() * 5 > index->recordCount())
            return;
        // The known matches seed the result, and each accepted undecided ordinal is added to it.
        Roaring rows = std::move(told->matching);
        if (!told->undecided.isEmpty()) {
            const bool read = readIndexedContent(db, *index,
                                                 std::vector<std::uint32_t>(told->undecided.begin(), told->undecided.end()),
                                                 cancel, [&](std::uint32_t ordinal, std::string_view content) {
                                                     if (accepts(content))
                                                         rows.add(ordinal);
                                                     // Returning true keeps the read going, so every
                                                     // undecided record is tested.
                                                     return true;
                                                 });
            // Cancel is checked before read, because a cancelled read also returns false, which
            // would otherwise give nullopt and a fallback scan instead of the interrupted failure.
            if (cancel && cancel->load()) {
                listed = Result<ResultRows>(interruptedFailure());
                return;
            }
            if (!read)
                return;
        }
        ResultRows list = indexRows(index, rows, RowOrder::DateDescending);
        // Damage is checked again after the rows are built: a damaged index withdraws the answer,
        // and listed stays nullopt.
        if (!index->damaged())
            listed = Result<ResultRows>(std::move(list));
    });
    return listed;
}
