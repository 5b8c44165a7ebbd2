/*
 * Turns a like pattern of the form "%...%" into one sorted set of folded characters per position,
 * for variant searches, and rejects every other shape.
 */
#include "setsequence.h"

#include <algorithm>

namespace {
// A character that stands for itself wherever it is written.
bool isPlain(char32_t c)
{
    // Leaves out the like metacharacters, NUL, U+FFFD and UTF-16 surrogate values.
    return c != U'%' && c != U'_' && c != U'[' && c != U']' && c != U'!' && c != U'-' && c != 0 && c != 0xFFFD
        && !(c >= 0xD800 && c <= 0xDFFF);
}
}

const LikeSyntax::Segment *innerSegment(const LikeSyntax &pattern)
{
    if (pattern.anchoredStart() || pattern.anchoredEnd())
        return nullptr;
    const LikeSyntax::Segment *inner = nullptr;
    for (const LikeSyntax::Segment &segment : pattern.segments()) {
        if (segment.empty())
            continue;
        if (inner)
            return nullptr; // a "%" between two stretches
        inner = &segment;
    }
    // A shared empty segment tells a pattern of "%" signs alone apart from nullptr.
    static const LikeSyntax::Segment none;
    return inner ? inner : &none;
}

std::optional<std::vector<std::u32string>> setSequence(const LikeSyntax &pattern, char32_t (*fold)(char32_t))
{
    const LikeSyntax::Segment *inner = innerSegment(pattern);
    if (!inner || inner->empty())
        return std::nullopt;
    std::vector<std::u32string> positions;
    bool anySet = false;
    for (const LikeElement &e : *inner) {
        std::u32string members;
        if (e.kind == LikeElement::Kind::Literal && isPlain(e.ch)) {
            members.push_back(fold(e.ch));
        } else if (e.kind == LikeElement::Kind::Set && !e.negated) {
            for (const auto &[low, high] : e.ranges) {
                if (low != high || !isPlain(low))
                    return std::nullopt;
                members.push_back(fold(low));
            }
        } else {
            return std::nullopt;
        }
        // Folding can merge members. With a case fold, "[aA]" leaves the one member "a", which
        // alone does not make anySet true.
        std::sort(members.begin(), members.end());
        members.erase(std::unique(members.begin(), members.end()), members.end());
        anySet = anySet || members.size() > 1;
        positions.push_back(std::move(members));
    }
    if (!anySet)
        return std::nullopt;
    return positions;
}

std::optional<std::vector<std::u32string>> setSequence(const QString &pattern, char32_t (*fold)(char32_t))
{
    const Result<LikeSyntax> syntax = LikeSyntax::parse(pattern);
    return syntax.ok() ? setSequence(syntax.value(), fold) : std::nullopt;
}
