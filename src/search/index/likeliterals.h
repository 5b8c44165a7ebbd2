#pragma once

#include "likesyntax.h"

#include <QString>

#include <string>
#include <vector>

// The runs of literal characters of a like pattern, each run folded as the
// matcher folds it: "%", "_" and a set end a run; "[]" stands for nothing
// and does not. Every run must occur, as it stands, in any value that
// matches the pattern: that is what makes a run a safe filter. A pattern
// with no literal run (only wildcards, sets or nothing) gives no run and
// filters nothing.
std::vector<std::u32string> literalRuns(const LikeSyntax &pattern);

// The same for a pattern's text; an unreadable pattern gives no run (the
// matcher reports it).
std::vector<std::u32string> literalRuns(const QString &pattern);
