/*
 * Intersects, group by group, the records the index gives for each group's patterns, starting from
 * the first group's answer; with no group it asks for "%" instead.
 */
#include "extendedcandidates.h"

std::optional<Roaring> extendedCandidates(const CollectionIndex &index, const std::vector<QStringList> &groups)
{
    if (groups.empty()) {
        const auto everyContent = index.answer(false, {QStringLiteral("%")});
        return everyContent ? std::optional<Roaring>(everyContent->ordinals) : std::nullopt;
    }
    std::optional<Roaring> candidates;
    for (const QStringList &group : groups) {
        const auto answer = index.answer(false, group);
        if (!answer)
            return std::nullopt;
        if (candidates)
            *candidates &= answer->ordinals;
        else
            candidates = answer->ordinals;
        // An empty intersection stays empty, so the remaining groups are not queried.
        if (candidates->isEmpty())
            break;
    }
    return candidates;
}
