#pragma once

#include "failure.h"

#include <QString>

#include <utility>
#include <vector>

// One position of a like pattern.
struct LikeElement {
    enum class Kind { Literal, AnyOne, Set };
    Kind kind = Kind::Literal;
    char32_t ch = 0;     // Literal: as written
    char32_t folded = 0; // Literal: its simple case folding (CaseFolding::fold)
    bool negated = false; // Set: "[!...]"
    // Set: as written, each member or range once: "[a-c]" is (a, c), "[ab]"
    // is (a, a), (b, b). Never empty but for "[!]".
    std::vector<std::pair<char32_t, char32_t>> ranges;
};

// A like pattern read once, the form the matcher, the span finder and the
// term index all read: "%" any run of characters (possibly none), "_"
// exactly one character, "[...]" one character of a set with ranges
// ("[a-c]"), "[!...]" one character outside it; every other character is
// itself ("%", "_" and "[" lose their meaning only inside a set). "[]"
// stands for no character at all and is left out.
class LikeSyntax {
public:
    using Segment = std::vector<LikeElement>;

    // Reads a pattern. An unclosed "[" or a range running backwards is a
    // Failure (FailureNumber::InvalidPattern) naming the pattern.
    static Result<LikeSyntax> parse(const QString &pattern);

    const QString &text() const { return m_text; }
    // The positions between the "%" signs: one segment more than there are
    // "%" signs, so an empty first (last) segment means the pattern begins
    // (ends) with "%", and an empty inner one stands for "%%".
    const std::vector<Segment> &segments() const { return m_segments; }
    // The pattern must match from the value's first character (no leading
    // "%") and up to its last (no trailing "%").
    bool anchoredStart() const { return m_anchoredStart; }
    bool anchoredEnd() const { return m_anchoredEnd; }

private:
    QString m_text;
    std::vector<Segment> m_segments;
    bool m_anchoredStart = true;
    bool m_anchoredEnd = true;
};
