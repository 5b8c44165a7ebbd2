#pragma once

#include "likesyntax.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// The one stretch of a like pattern between its leading and its trailing
// "%" signs, when it has both and no "%" in between: nullptr otherwise, and
// for a pattern of "%" signs alone an empty segment.
const LikeSyntax::Segment *innerSegment(const LikeSyntax &pattern);

// The characters of a like pattern of a variant search: "%" signs, then
// characters and plain sets ("[脉脈衇]": no "!", no range), then "%" signs.
// Each position as the characters it takes, folded with fold. nullopt for
// any other pattern (anchored, "_", ranges, negated sets), or when no
// position is a set of more than one character.
std::optional<std::vector<std::u32string>> setSequence(const LikeSyntax &pattern, char32_t (*fold)(char32_t));

// The same for a pattern's text; nullopt for an unreadable pattern.
std::optional<std::vector<std::u32string>> setSequence(const QString &pattern, char32_t (*fold)(char32_t));
