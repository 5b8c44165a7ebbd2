/*
 * Compiles an ExtendedQuery into span finders and judges one record's UTF-8 content against it.
 * compile builds a finder for each alternative's term (read through the variant table when one is
 * given) and for its exclusions, and numbers the alternatives of clauses without "!" in m_terms.
 * evaluate finds each unit's occurrences, tests "!" clauses first, then single units by presence
 * and chains through chain. When spans are asked for, it gathers the occurrences that take part,
 * keeps each stretch once and turns their byte offsets into code points. matches is evaluate
 * without spans.
 */
#include "extendedmatcher.h"

#include "contentplaces.h"
#include "proximitychain.h"
#include "termplaces.h"
#include "variantquery.h"
#include "varianttable.h"

#include <algorithm>

namespace {

using Span = LikeSpanFinder::Span;

// Sorts found occurrences by place and keeps each stretch once, with the
// first term (in query order) that found it.
template <typename F>
void sortUnique(std::vector<F> &found)
{
    // Ties on the whole stretch fall to the lower term index, so unique, which keeps the first of
    // equal neighbours, keeps the earliest term.
    std::sort(found.begin(), found.end(), [](const F &a, const F &b) {
        return a.span.begin != b.span.begin ? a.span.begin < b.span.begin
            : a.span.end != b.span.end      ? a.span.end < b.span.end
                                            : a.term < b.term;
    });
    found.erase(std::unique(found.begin(), found.end(), [](const F &a, const F &b) { return a.span == b.span; }),
                found.end());
}

// Every beginning and end of the spans, ascending, each once.
std::vector<std::size_t> boundaries(const std::vector<Span> &spans)
{
    // Each span gives two offsets; sorting and unique leave each offset once, e.g. [0,2),[2,5)
    // gives 0, 2, 5.
    std::vector<std::size_t> offsets;
    for (const Span &s : spans) {
        offsets.push_back(s.begin);
        offsets.push_back(s.end);
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
    return offsets;
}

// The folded term when places tell its occurrences: a plain run of one or
// more counted characters.
std::optional<std::u32string> placedTerm(const QString &term)
{
    // nullopt when the term fails to parse or has more than one segment; otherwise placeableTerm
    // decides.
    const Result<LikeSyntax> syntax = LikeSyntax::parse(term);
    if (!syntax.ok() || syntax.value().segments().size() != 1)
        return std::nullopt;
    return placeableTerm(syntax.value().segments().front());
}

ContentPlace placeOf(const std::vector<std::size_t> &offsets, const std::vector<ContentPlace> &places, std::size_t at)
{
    // Needs at to be one of offsets (sorted, distinct) and places to run parallel to them:
    // lower_bound finds its index by binary search.
    return places[std::size_t(std::lower_bound(offsets.begin(), offsets.end(), at) - offsets.begin())];
}

// Drops the spans (sorted, without overlap) that lie inside one of
// `outer` (sorted, without overlap): one pass over both.
void dropInside(std::vector<Span> &spans, const std::vector<Span> &outer)
{
    // Spans, being sorted without overlap, are also sorted by end, so o only moves forward.
    // Example: spans [0,2),[5,7), outer [4,8): for [0,2) outer[0] begins at 4 > 0, kept; for [5,7)
    // 4 <= 5 and 7 <= 8, dropped.
    std::size_t o = 0;
    std::erase_if(spans, [&](const Span &s) {
        while (o < outer.size() && outer[o].end < s.end)
            ++o;
        return o < outer.size() && outer[o].begin <= s.begin;
    });
}
}

Result<ExtendedMatcher> ExtendedMatcher::compile(const ExtendedQuery &query, const VariantTable *variants)
{
    // Terms and exclusions are compiled from their variant reading, while m_terms keeps each term
    // as typed.
    const auto read = [&](const QString &term) { return variants ? variantQueryText(term, *variants) : term; };
    ExtendedMatcher matcher;
    for (const ExtendedClause &clause : query.clauses) {
        Clause compiled{clause.negated, {}, clause.links};
        for (const ExtendedUnit &unit : clause.units) {
            Unit alternatives;
            for (const ExtendedAlternative &alternative : unit.alternatives) {
                const QString term = read(alternative.term);
                auto finder = LikeSpanFinder::compile(term);
                if (!finder.ok())
                    return finder.failure();
                // pattern wraps the read term, so the index is asked for the variant form; index
                // stays -1 in "!" clauses.
                Alternative a{QLatin1Char('%') + term + QLatin1Char('%'), std::move(finder).value(), {}, -1, placedTerm(term), {}};
                if (!clause.negated) {
                    a.index = int(matcher.m_terms.size());
                    matcher.m_terms << alternative.term;
                }
                for (const QString &exclusion : alternative.exclusions) {
                    auto excluded = LikeSpanFinder::compile(read(exclusion));
                    if (!excluded.ok())
                        return excluded.failure();
                    a.exclusions.push_back(std::move(excluded).value());
                    // One placed entry per exclusion, at the same index as in exclusions.
                    a.placedExclusions.push_back(placedTerm(read(exclusion)));
                }
                alternatives.push_back(std::move(a));
            }
            compiled.units.push_back(std::move(alternatives));
        }
        matcher.m_clauses.push_back(std::move(compiled));
    }
    return matcher;
}

std::vector<ExtendedMatcher::Found> ExtendedMatcher::occurrences(const Unit &unit, std::string_view utf8) const
{
    std::vector<Found> all;
    for (const Alternative &alternative : unit) {
        std::vector<Span> spans = alternative.term.find(utf8, SpanOverlap::LeftToRight);
        // Exclusions are searched only while spans remain; each pass drops the term's occurrences
        // lying inside an exclusion's, e.g. 舍利 inside 舍利弗.
        for (std::size_t x = 0; x < alternative.exclusions.size() && !spans.empty(); ++x)
            dropInside(spans, alternative.exclusions[x].find(utf8, SpanOverlap::LeftToRight));
        for (const Span &s : spans)
            all.push_back(Found{s, alternative.index});
    }
    // With one alternative the spans are kept in the order find returns them; several alternatives
    // are merged, sorted and a stretch found twice is kept once.
    if (unit.size() > 1)
        sortUnique(all);
    return all;
}

ExtendedMatch ExtendedMatcher::evaluate(std::string_view utf8) const
{
    return evaluate(utf8, true);
}

bool ExtendedMatcher::matches(std::string_view utf8) const
{
    return evaluate(utf8, false).matches;
}

std::vector<std::vector<bool>> ExtendedMatcher::chain(const Clause &clause, const std::vector<std::vector<Found>> &found,
                                                      std::string_view utf8, bool flags)
{
    // Chains see occurrences only as byte begin and end; CountedGaps, built on the same UTF-8,
    // measures characters between them.
    std::vector<std::vector<ChainOccurrence>> units(found.size());
    for (std::size_t u = 0; u < found.size(); ++u)
        for (const Found &f : found[u])
            units[u].push_back(ChainOccurrence{f.span.begin, f.span.end});
    CountedGaps gaps(utf8);
    if (!flags) // whether it holds is all that is asked: one flag for the whole chain
        return {{chainHolds(units, clause.links, gaps)}};
    return chainParticipants(units, clause.links, gaps);
}

// Without spans it stops at the first clause that fails and collects nothing; with spans it
// gathers every taking occurrence.
ExtendedMatch ExtendedMatcher::evaluate(std::string_view utf8, bool withSpans) const
{
    ExtendedMatch match;
    std::vector<Found> taking;
    // The "!" clauses first: they are answered by one unit and end most
    // records that fail them without a look at the others.
    std::vector<const Clause *> order;
    for (const Clause &clause : m_clauses)
        if (clause.negated)
            order.push_back(&clause);
    for (const Clause &clause : m_clauses)
        if (!clause.negated)
            order.push_back(&clause);
    for (const Clause *clause : order) {
        if (clause->negated) {
            if (!occurrences(clause->units.front(), utf8).empty())
                return match;
            continue;
        }
        // A single unit holds when it occurs at all, and each of its occurrences takes part.
        if (clause->units.size() == 1) {
            std::vector<Found> spans = occurrences(clause->units.front(), utf8);
            if (spans.empty())
                return match;
            if (withSpans)
                taking.insert(taking.end(), spans.begin(), spans.end());
            continue;
        }
        std::vector<std::vector<Found>> found;
        for (const Unit &unit : clause->units) {
            found.push_back(occurrences(unit, utf8));
            if (found.back().empty())
                return match;
        }
        // With spans, part is indexed [unit][occurrence], parallel to found.
        const std::vector<std::vector<bool>> part = chain(*clause, found, utf8, withSpans);
        if (!withSpans) {
            if (!part.front().front())
                return match;
            continue;
        }
        const std::size_t before = taking.size();
        for (std::size_t u = 0; u < found.size(); ++u)
            for (std::size_t j = 0; j < found[u].size(); ++j)
                if (part[u][j])
                    taking.push_back(found[u][j]);
        // No flagged occurrence in the chain is taken as the chain not holding.
        if (taking.size() == before)
            return match;
    }
    match.matches = true;
    if (!withSpans)
        return match;
    // A stretch found by several clauses is kept once, with the lower term index.
    sortUnique(taking);
    std::vector<Span> spans;
    spans.reserve(taking.size());
    for (const Found &f : taking)
        spans.push_back(f.span);
    // Only the distinct boundaries are placed, and each span end is looked up among them.
    const std::vector<std::size_t> offsets = boundaries(spans);
    const std::vector<ContentPlace> places = contentPlaces(utf8, offsets);
    match.spans.reserve(taking.size());
    match.terms.reserve(taking.size());
    for (const Found &f : taking) {
        match.spans.push_back(CodePointSpan{placeOf(offsets, places, f.span.begin).codePoint,
                                            placeOf(offsets, places, f.span.end).codePoint});
        match.terms.push_back(f.term);
    }
    // byteSpans, spans and terms share one order and length.
    match.byteSpans = std::move(spans);
    return match;
}

ExtendedMatch ExtendedMatcher::evaluate(const QString &text) const
{
    // Offsets in the result refer to this UTF-8, not to the QString's UTF-16.
    const QByteArray utf8 = text.toUtf8();
    return evaluate(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::vector<QStringList> ExtendedMatcher::candidatePatterns() const
{
    // One group per unit of each clause without "!", holding each alternative's pattern;
    // exclusions add nothing.
    std::vector<QStringList> groups;
    for (const Clause &clause : m_clauses) {
        if (clause.negated)
            continue;
        for (const Unit &unit : clause.units) {
            QStringList patterns;
            for (const Alternative &alternative : unit)
                patterns << alternative.pattern;
            groups.push_back(patterns);
        }
    }
    return groups;
}
