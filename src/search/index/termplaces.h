#pragma once

#include "collectionindex.h"
#include "likesyntax.h"

#include <roaring/roaring.hh>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Where a term stands in the records, told from the places of its pairs
// alone: a term of two or more counted characters (countsBetween) stands
// at place p exactly when its i-th pair does at p + i; one counted
// character stands at p when a pair that begins with it does at p, one that
// ends with it at p - 1, or it stands there alone (TextKeys::alone).
struct TermOccurrences {
    // The records holding the term, ascending.
    std::vector<std::uint32_t> ordinals;
    // Where the occurrences of ordinals[i] begin, as places:
    // starts[i ? ends[i - 1] : 0, ends[i]), left to right without overlap
    // (as the like matcher finds them), each term.size() places long.
    std::vector<std::uint32_t> ends;
    std::vector<std::uint32_t> starts;
};

// The folded characters of a term whose occurrences places can tell: one or
// more characters, every one counted and standing for itself (no "%", "_",
// set or character the matcher reads as none). nullopt otherwise.
std::optional<std::u32string> placeableTerm(const LikeSyntax::Segment &term);
// The same for a like pattern: "%" + such a term + "%".
std::optional<std::u32string> placeablePattern(const LikeSyntax &pattern);

// The occurrences of a placeable term (folded) in the records of within
// (every record when null). nullopt when the index is damaged.
std::optional<TermOccurrences> termOccurrences(const CollectionIndex &index, const std::u32string &term,
                                               const Roaring *within = nullptr);
