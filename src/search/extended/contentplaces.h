#pragma once

#include "countedcharacters.h"

#include <string_view>
#include <vector>

// Where a byte offset of UTF-8 content stands: the code point it begins
// (the content decoded as the like matcher decodes it, one U+FFFD for a byte
// that starts no character) and how many counted characters lie before it.
// Counted are the characters outside Unicode's general categories P
// (punctuation), S (symbols), Z (separators: blanks, line breaks) and C
// (controls, format, surrogates, private use, unassigned).
struct ContentPlace {
    int codePoint = 0;
    int counted = 0;
};

// The places of sortedOffsets (ascending, each at the start of a character
// or at the end of the content), in one pass over the content up to the
// last of them, with no allocation per character.
std::vector<ContentPlace> contentPlaces(std::string_view utf8, const std::vector<std::size_t> &sortedOffsets);

