/*
 * Parses a like pattern once into segments split at each "%", each segment a list of literal,
 * any-one and set elements. The result also records whether the pattern is anchored at its start
 * and its end. Parsing fails only on an unclosed "[" or a backward range.
 */
#include "likesyntax.h"

#include "casefolding.h"

#include <QCoreApplication>
#include <QList>

namespace {
Failure invalidPattern(const QString &pattern, const QString &why)
{
    return Failure{FailureNumber::InvalidPattern,
                   QCoreApplication::translate("LikePattern", "Invalid pattern string: %1 in the like pattern '%2'.")
                       .arg(why, pattern.left(200))};
}
}

Result<LikeSyntax> LikeSyntax::parse(const QString &pattern)
{
    LikeSyntax syntax;
    syntax.m_text = pattern;
    // The pattern is walked as code points, so a character outside the BMP is one element, not two
    // surrogates.
    const QList<uint> cps = QStringView(pattern).toUcs4();
    const auto n = std::size_t(cps.size());
    // The first segment exists before any "%" is read, so "%ab" yields an empty first segment and
    // then "ab".
    syntax.m_segments.emplace_back();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = char32_t(cps[i]);
        if (c == U'%') {
            syntax.m_segments.emplace_back();
            continue;
        }
        LikeElement e;
        if (c == U'_') {
            e.kind = LikeElement::Kind::AnyOne;
        } else if (c == U'[') {
            // The set ends at the first "]" after the optional "!", so "%" and "_" inside it are
            // members.
            std::size_t j = i + 1;
            e.kind = LikeElement::Kind::Set;
            if (j < n && cps[j] == U'!') {
                e.negated = true;
                ++j;
            }
            const std::size_t start = j;
            while (j < n && cps[j] != U']')
                ++j;
            if (j >= n)
                return invalidPattern(pattern, QCoreApplication::translate("LikePattern", "a \"[\" without its \"]\""));
            for (std::size_t k = start; k < j; ++k) {
                // A "-" makes a range only with a character after it: "[a-c]" gives (a, c), while
                // in "[a-]" both 'a' and '-' are members.
                if (k + 2 < j && cps[k + 1] == U'-') {
                    if (cps[k] > cps[k + 2])
                        return invalidPattern(pattern,
                                              QCoreApplication::translate("LikePattern", "a range that runs backwards"));
                    e.ranges.emplace_back(char32_t(cps[k]), char32_t(cps[k + 2]));
                    k += 2;
                } else {
                    e.ranges.emplace_back(char32_t(cps[k]), char32_t(cps[k]));
                }
            }
            // The scan resumes after the closing "]".
            i = j;
            if (e.ranges.empty() && !e.negated)
                continue; // "[]" stands for no character at all
        } else {
            e.ch = c;
            e.folded = CaseFolding::fold(c);
        }
        syntax.m_segments.back().push_back(std::move(e));
    }
    // Anchoring is read from the raw text: "[%]ab" starts with "[", so it is anchored.
    syntax.m_anchoredStart = !pattern.startsWith(QLatin1Char('%'));
    syntax.m_anchoredEnd = !pattern.endsWith(QLatin1Char('%'));
    return syntax;
}
