/*
 * Reads UTF-8 or UTF-16 text through one take step, which keeps only counting characters, folds
 * ASCII letters, and records each kept character's code point position.
 */
#include "countedtext.h"

#include "countedcharacters.h"
#include "utf8.h"

namespace {

// Only ASCII is folded here.
char32_t folded(char32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + 0x20 : c;
}

void take(CountedText &text, char32_t c)
{
    if (countsBetween(c)) {
        text.chars.push_back(folded(c));
        // The position is taken before the count grows: "a, b" gives chars "ab", positions {0, 3}
        // and a count of 4.
        text.codePoints.push_back(text.codePointCount);
    }
    ++text.codePointCount;
}
}

CountedText countedText(std::string_view utf8)
{
    CountedText text;
    text.chars.reserve(utf8.size() / 3 + 1);
    text.codePoints.reserve(utf8.size() / 3 + 1);
    for (std::size_t i = 0; i < utf8.size();)
        take(text, Utf8::next(utf8, i));
    return text;
}

CountedText countedText(const QString &text)
{
    CountedText counted;
    for (const char32_t c : text.toUcs4())
        take(counted, c);
    return counted;
}
