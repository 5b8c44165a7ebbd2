#pragma once

#include "collectionindex.h"

#include <QStringList>

#include <optional>
#include <vector>

// The ordinals of the records that may match an extended query, from its
// candidate patterns (ExtendedMatcher::candidatePatterns): for each group,
// the records holding any of its patterns, and of those the records in every
// group. No group (a query of "!" clauses only): every record with content.
// Candidates only: the content confirms. nullopt when the index is damaged.
std::optional<Roaring> extendedCandidates(const CollectionIndex &index, const std::vector<QStringList> &groups);
