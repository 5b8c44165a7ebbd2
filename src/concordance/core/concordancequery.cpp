/*
 * Builds a query from typed text or from an extended matcher, then answers two questions about a
 * record's content: whether the record belongs in the result, and where the terms occur in it.
 * fromQueryText fills two parallel vectors, one pair per term in the same order: like patterns for
 * membership and span finders for positions. The extended form leaves both vectors empty and
 * passes both questions to its matcher. inResult and occurrences only read this state, so a query
 * is built once and then asked for each record.
 */
#include "concordancequery.h"

#include "blanks.h"
#include "extendedmatcher.h"
#include "variantquery.h"

#include <algorithm>

Result<ConcordanceQuery> ConcordanceQuery::fromQueryText(const QString &queryText, const VariantTable *variants)
{
    // The mode and the terms are both read from the trimmed text.
    const QString typed = trimBlanks(queryText);
    // The variant text keeps the prefix, the blanks and the apostrophes.
    const QString trimmed = variants ? variantQueryText(typed, *variants) : typed;
    ConcordanceQuery query;
    query.m_mode = buildQuery(trimmed).mode;
    // A list-all query keeps no patterns, so hasTerms is false for it.
    if (query.m_mode == SearchMode::ListAll)
        return query;
    // The statement carries each apostrophe as a concatenation that yields
    // the apostrophe again, so the terms are cut from the text as typed.
    const bool prefixed = query.m_mode == SearchMode::AllTermsWithMinus || query.m_mode == SearchMode::AnyTerm;
    // The leading "-" or "+" of the prefixed modes is dropped before the text is split into terms.
    for (const QString &term : splitTerms(prefixed ? trimmed.mid(1) : trimmed)) {
        // The pattern is wrapped in "%" so that it matches the term anywhere in the content, while
        // the finder is compiled from the bare term so that it locates each occurrence.
        auto pattern = LikePattern::compile(QLatin1Char('%') + term + QLatin1Char('%'));
        // The first term that fails to compile ends the build, and no partial query is returned.
        if (!pattern.ok())
            return pattern.failure();
        auto finder = LikeSpanFinder::compile(term);
        if (!finder.ok())
            return finder.failure();
        // Both vectors are pushed together, so index i names the same term in each.
        query.m_patterns.push_back(std::move(pattern).value());
        query.m_finders.push_back(std::move(finder).value());
    }
    return query;
}

ConcordanceQuery ConcordanceQuery::fromExtended(std::shared_ptr<const ExtendedMatcher> matcher)
{
    ConcordanceQuery query;
    query.m_mode = SearchMode::AllTerms;
    query.m_extended = std::move(matcher);
    return query;
}

bool ConcordanceQuery::hasTerms() const
{
    return m_extended ? m_extended->hasClauses() : !m_patterns.empty();
}

QStringList ConcordanceQuery::patternTexts() const
{
    QStringList texts;
    for (const LikePattern &pattern : m_patterns)
        texts << pattern.text();
    return texts;
}

bool ConcordanceQuery::inResult(std::string_view content) const
{
    if (m_extended)
        return m_extended->matches(content);
    // For all-terms modes the first pattern that misses returns false, and for "+" the first that
    // matches returns true. With no patterns the result is true for all-terms and false for "+".
    const bool all = m_mode != SearchMode::AnyTerm;
    for (const LikePattern &pattern : m_patterns)
        if (pattern.matches(content) != all)
            return !all;
    return all;
}

std::vector<LikeSpanFinder::Span> ConcordanceQuery::occurrences(std::string_view content) const
{
    if (m_extended)
        return m_extended->evaluate(content).byteSpans; // those that take part
    std::vector<LikeSpanFinder::Span> spans;
    for (const LikeSpanFinder &finder : m_finders) {
        std::vector<LikeSpanFinder::Span> found = finder.find(content);
        spans.insert(spans.end(), found.begin(), found.end());
    }
    // Spans from several finders are merged by begin and then end. The sort brings equal spans
    // next to each other, so unique drops the copies.
    if (m_finders.size() > 1) {
        std::sort(spans.begin(), spans.end(), [](const auto &a, const auto &b) {
            return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
        });
        spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
    }
    return spans;
}
