#pragma once

#include <QList>
#include <QString>

#include <string>
#include <string_view>
#include <vector>

// A text as passages are compared: only the characters that count (no
// punctuation, symbols, blanks, line breaks or controls: countsBetween in
// countedcharacters.h), ASCII letters folded to lower case, each with the
// place (code point) where it stands in the text it was read from.
struct CountedText {
    std::u32string chars;
    std::vector<int> codePoints; // codePoints[k]: where chars[k] stands
    int codePointCount = 0;      // code points of the whole text read

    int size() const { return int(chars.size()); }
};

// Reads UTF-8 content as the like matcher decodes it (a byte that starts no
// character reads as one U+FFFD, which does not count).
CountedText countedText(std::string_view utf8);
// Reads a passage typed or selected by the reader (UTF-16).
CountedText countedText(const QString &text);
