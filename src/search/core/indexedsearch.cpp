/*
 * Answers a translated statement from a CollectionIndex. A nullopt answer tells the caller to run
 * the statement without the index. Statements that match nothing or everything are answered from
 * the catalogue alone. Otherwise the index gives candidate ordinals for the first pattern group.
 * When that answer is not exact, confirm reads each candidate's content, keeps the matches, and
 * checks that the file is still the one the index was made from. indexRows then turns ordinals
 * into rows in the statement's order, and a damaged index at any check means the index is not
 * used.
 */
#include "indexedsearch.h"

#include "collectionindex.h"
#include "filestamp.h"
#include "resultwalk.h"

#include <sqlite3.h>

#include <memory>

namespace {

bool isSet(const std::atomic<bool> *flag)
{
    return flag && flag->load(std::memory_order_relaxed);
}

// Keeps the candidates whose content the matcher accepts; nullopt when the
// database could not be read as the index knows it, or when cancelled.
std::optional<Roaring> confirm(const CollectionIndex &index, const PatternGroup &group, const Roaring &candidates,
                               const QString &databasePath, const ContentOpener &openContent,
                               const std::atomic<bool> *cancel)
{
    const auto db = openContent();
    if (!db.ok())
        return std::nullopt;
    Roaring kept;
    // Candidates are handed over as a vector in the bitmap's ascending ordinal order.
    const bool read = readIndexedContent(db.value().get(), index,
                                         std::vector<std::uint32_t>(candidates.begin(), candidates.end()), cancel,
                                         [&](std::uint32_t ordinal, std::string_view content) {
                                             if (group.matches(content))
                                                 kept.add(ordinal);
                                             return true;
                                         });
    if (!read || isSet(cancel))
        return std::nullopt;
    // What was read must be the file the index was made from.
    if (!(FileStamp::of(databasePath) == index.stamp()) || hasPendingWrites(databasePath))
        return std::nullopt;
    return kept;
}

}

ResultRows indexRows(const std::shared_ptr<const CollectionIndex> &index, const Roaring &ordinals, RowOrder order)
{
    ResultRows rows;
    rows.reserve(ordinals.cardinality());
    // A large result reads the whole catalogue in one go, and its rows point
    // into it rather than copying every title and path.
    const bool large = ordinals.cardinality() * 64 > index->recordCount();
    if (large) {
        index->loadCatalogue();
        // The rows hold the index, so the views into its loaded catalogue stay valid.
        rows.keepAlive = index;
    }
    const auto add = [&](std::uint32_t ordinal) {
        rows.push_back(large ? ResultRow{index->subjectView(ordinal), index->htmView(ordinal)}
                             : ResultRow{index->subject(ordinal), index->htm(ordinal)});
    };
    if (order == RowOrder::DateDescending) {
        // The bitmap is walked in ascending ordinal order, which this branch uses as the
        // date-descending order.
        for (const std::uint32_t ordinal : ordinals)
            add(ordinal);
    } else {
        for (const std::uint32_t ordinal : index->inRowidOrder(ordinals))
            add(ordinal);
    }
    return rows;
}

namespace {
Roaring everyRecord(const CollectionIndex &index)
{
    Roaring all;
    // An index with no records gives an empty set without calling addRange.
    if (index.recordCount())
        all.addRange(0, index.recordCount());
    return all;
}
}

std::optional<Result<ResultRows>> answerFromIndex(const std::shared_ptr<const CollectionIndex> &indexHandle,
                                                  const JetStatement &statement, const QString &databasePath,
                                                  const ContentOpener &openContent, const std::atomic<bool> *cancel)
{
    const CollectionIndex &index = *indexHandle;
    const CatalogueForm &form = statement.catalogue;
    if (!form.fits || index.damaged())
        return std::nullopt;
    // An empty result needs no reading at all.
    if (form.filter == CatalogueForm::Nothing)
        return Result<ResultRows>(ResultRows{});
    if (form.filter == CatalogueForm::Everything) {
        ResultRows rows = indexRows(indexHandle, everyRecord(index), form.order);
        // damaged is checked again after the rows are built, and rows from an index now marked
        // damaged are dropped.
        if (index.damaged())
            return std::nullopt;
        return Result<ResultRows>(std::move(rows));
    }
    const PatternGroup &group = *statement.groups.front();
    QStringList patterns;
    for (const LikePattern &pattern : group.patterns)
        patterns << pattern.text();
    // Each pattern is passed as text, together with the group's all flag.
    std::optional<CollectionIndex::Answer> answer = index.answer(group.all, patterns);
    if (!answer)
        return std::nullopt;
    if (!answer->exact) {
        std::optional<Roaring> confirmed = confirm(index, group, answer->ordinals, databasePath, openContent, cancel);
        // Cancellation is reported as interrupted rather than falling back, even when confirm
        // returned a result.
        if (isSet(cancel))
            return Result<ResultRows>(interruptedFailure());
        // If the candidates cannot be confirmed against the file the index knows, the caller falls
        // back.
        if (!confirmed)
            return std::nullopt;
        answer->ordinals = std::move(*confirmed);
    }
    ResultRows rows = indexRows(indexHandle, answer->ordinals, form.order);
    if (index.damaged())
        return std::nullopt;
    return Result<ResultRows>(std::move(rows));
}
