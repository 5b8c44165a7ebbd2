#include "casefolding.h"

#include <QChar>

#include <vector>

namespace {
constexpr char32_t kLastCodePoint = 0x10FFFF;
// Letter case exists only in the first two planes; beyond them every code
// point folds to itself alone, so the table stops there (a search process
// builds it at its first pattern, and the whole range took milliseconds).
constexpr char32_t kLastCased = 0x1FFFF;

// One bit per code point of the cased planes: set when another code point
// shares its folding.
const std::vector<bool> &sharedFoldings()
{
    static const std::vector<bool> shared = [] {
        std::vector<unsigned char> count(kLastCased + 1, 0);
        for (char32_t c = 0; c <= kLastCased; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            if (f <= kLastCased && count[f] < 2)
                ++count[f];
        }
        std::vector<bool> bits(kLastCased + 1, false);
        for (char32_t c = 0; c <= kLastCased; ++c) {
            const char32_t f = QChar::toCaseFolded(c);
            bits[c] = f <= kLastCased && count[f] > 1;
        }
        return bits;
    }();
    return shared;
}

// Blocks in which no code point has letter case or is the folding of
// another: the CJK radicals, symbols, kana and unified ideographs, the
// Hangul syllables and the compatibility ideographs. A query of such
// characters never builds the table, whose first use took about a tenth of
// a search process's start.
bool inCaselessBlock(char32_t c)
{
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF);
}
}

namespace CaseFolding {

char32_t fold(char32_t c)
{
    if (c < 0x80) // the index folds every character of the collection through here
        return c >= U'A' && c <= U'Z' ? c + 32 : c;
    return c > kLastCodePoint ? c : QChar::toCaseFolded(c);
}

bool isCaseless(char32_t c)
{
    if (c < 0x80) {
        return !((c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'k' || c == U's'
                 || c == U'K' || c == U'S');
    }
    return c > kLastCased || inCaselessBlock(c) || !sharedFoldings()[c];
}

bool inRangeIgnoringCase(char32_t c, char32_t low, char32_t high)
{
    const auto in = [&](char32_t x) { return x >= low && x <= high; };
    return in(c) || in(fold(c)) || in(QChar::toLower(c)) || in(QChar::toUpper(c));
}
}
