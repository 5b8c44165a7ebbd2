/*
 * Folds each literal of a parsed like pattern into the current run and closes the run at every
 * segment boundary and at every non-literal element. A pattern's text is parsed first.
 */
#include "likeliterals.h"

std::vector<std::u32string> literalRuns(const LikeSyntax &pattern)
{
    std::vector<std::u32string> runs;
    std::u32string run;
    // A run is kept only if it holds something, so "%%" or a leading wildcard adds no empty run.
    const auto close = [&] {
        if (!run.empty())
            runs.push_back(run);
        run.clear();
    };
    for (const LikeSyntax::Segment &segment : pattern.segments()) {
        close(); // a "%" lies between two segments
        for (const LikeElement &e : segment) {
            if (e.kind == LikeElement::Kind::Literal)
                run.push_back(e.folded);
            else
                close();
        }
    }
    close();
    return runs;
}

std::vector<std::u32string> literalRuns(const QString &pattern)
{
    const Result<LikeSyntax> syntax = LikeSyntax::parse(pattern);
    return syntax.ok() ? literalRuns(syntax.value()) : std::vector<std::u32string>{};
}
