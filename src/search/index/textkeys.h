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
// counted characters (countsBetween), or a counted character alone. A place
// is the number of counted characters before the pair in its record, so that
// a term of counted characters stands at consecutive places and the
// characters between two occurrences are a difference of places.
constexpr bool isBigram(Key key) { return (key >> 42) == 1; }
// Stands second in the pair key of a counted character that has no counted
// neighbour (both neighbours uncounted or the record's ends, as 不 in
// «，不。»): no pair of counted characters holds such an occurrence, so its
// places are kept under alone(c). Above every code point, so never read
// from text, and sorted after every pair that begins with c.
constexpr char32_t kAlone = 0x1FFFFF;
constexpr Key alone(char32_t c) { return bigram(c, kAlone); }
// Every pair key that begins with c lies in [firstPair(c), alone(c)].
constexpr Key firstPair(char32_t c) { return bigram(c, 0); }
inline bool placed(Key key)
{
    const char32_t second = char32_t(key & 0x1FFFFF);
    return isBigram(key) && countsBetween(char32_t((key >> 21) & 0x1FFFFF)) && (second == kAlone || countsBetween(second));
}

// Calls visit(folded code point) for every character of a UTF-8 value.
template <typename Visit>
void forEachFolded(std::string_view bytes, Visit &&visit)
{
    for (std::size_t i = 0; i < bytes.size();)
        visit(CaseFolding::fold(Utf8::next(bytes, i)));
}
}
