#pragma once

#include "likespans.h"

#include <vector>

// A stretch of text in code points [begin, end).
struct CodePointSpan {
    int begin = 0;
    int end = 0;
    bool operator==(const CodePointSpan &) const = default;
    auto operator<=>(const CodePointSpan &) const = default;
};

// What an extended query makes of one record's content: whether it
// matches and, when it does, the occurrences that take part, by beginning
// and then by end, each stretch once. Occurrences of different units may
// overlap (桂 and 桂枝 both take part in "桂 桂枝").
struct ExtendedMatch {
    bool matches = false;
    std::vector<CodePointSpan> spans;           // in code points of the content
    std::vector<LikeSpanFinder::Span> byteSpans; // the same, in bytes of its UTF-8
    std::vector<int> terms; // for each span, the term that found it (ExtendedMatcher::terms())
};
