#pragma once

#include "casefolding.h"
#include "countedcharacters.h"
#include "utf8.h"

#include <cstdint>
#include <string_view>

// The keys of the term index: single code points and pairs of neighbouring
// code points, both after the like rules' case folding (CaseFolding::fold).
// Text is decoded by the like rules' own decoder (Utf8::next), so a
// character the matcher sees in a value is always a character the index saw.
namespace TextKeys {

using Key = std::uint64_t;

// The key of one folded code point, and of a pair of folded code points.
constexpr Key unigram(char32_t c) { return Key(c); }
constexpr Key bigram(char32_t a, char32_t b) { return (Key(1) << 42) | (Key(a) << 21) | Key(b); }
// The key every record with non-NULL content holds (the pattern "%%"):
// above every character and pair key.
constexpr Key kContentKey = Key(1) << 43;

// Whether a key's list keeps the places of its occurrences: a pair of two
// counted characters (countsBetween). A place is the number of counted
// characters before the pair in its record, so that a term of counted
// characters stands at consecutive places and the characters between two
// occurrences are a difference of places.
constexpr bool isBigram(Key key) { return (key >> 42) == 1; }
inline bool placed(Key key)
{
    return isBigram(key) && countsBetween(char32_t((key >> 21) & 0x1FFFFF)) && countsBetween(char32_t(key & 0x1FFFFF));
}

// Calls visit(folded code point) for every character of a UTF-8 value.
template <typename Visit>
void forEachFolded(std::string_view bytes, Visit &&visit)
{
    for (std::size_t i = 0; i < bytes.size();)
        visit(CaseFolding::fold(Utf8::next(bytes, i)));
}
}
