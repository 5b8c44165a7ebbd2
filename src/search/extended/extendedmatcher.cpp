#include "extendedmatcher.h"

#include "proximitychain.h"
#include "utf8offsets.h"
#include "variantquery.h"
#include "varianttable.h"

#include <QChar>

#include <algorithm>
#include <optional>

namespace {

using Span = LikeSpanFinder::Span;

// Sorts found occurrences by place and keeps each stretch once, with the
// first term (in query order) that found it.
template <typename F>
void sortUnique(std::vector<F> &found)
{
    std::sort(found.begin(), found.end(), [](const F &a, const F &b) {
        return a.span.begin != b.span.begin ? a.span.begin < b.span.begin
            : a.span.end != b.span.end      ? a.span.end < b.span.end
                                            : a.term < b.term;
    });
    found.erase(std::unique(found.begin(), found.end(), [](const F &a, const F &b) { return a.span == b.span; }),
                found.end());
}

// Characters between occurrences are counted without punctuation, symbols,
// separators (blanks, line breaks) and other controls.
bool counts(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

// Drops the spans (sorted, without overlap) that lie inside one of
// `outer` (sorted, without overlap): one pass over both.
void dropInside(std::vector<Span> &spans, const std::vector<Span> &outer)
{
    std::size_t o = 0;
    std::erase_if(spans, [&](const Span &s) {
        while (o < outer.size() && outer[o].end < s.end)
            ++o;
        return o < outer.size() && outer[o].begin <= s.begin;
    });
}
}

// The content decoded once, on first need: where each code point begins and
// how many counted characters precede it.
class ExtendedMatcher::Text {
public:
    explicit Text(std::string_view utf8) : m_utf8(utf8) {}

    int codePointAt(std::size_t byte)
    {
        decode();
        return int(std::lower_bound(m_starts.begin(), m_starts.end(), byte) - m_starts.begin());
    }
    CodePointSpan codePoints(const Span &s) { return CodePointSpan{codePointAt(s.begin), codePointAt(s.end)}; }
    const std::vector<int> &counted()
    {
        decode();
        return m_counted;
    }

private:
    void decode()
    {
        if (m_decoded)
            return;
        m_decoded = true;
        std::u32string raw;
        decodeWithOffsets(m_utf8, raw, m_starts);
        m_counted.assign(raw.size() + 1, 0);
        for (std::size_t i = 0; i < raw.size(); ++i)
            m_counted[i + 1] = m_counted[i] + (counts(raw[i]) ? 1 : 0);
    }

    std::string_view m_utf8;
    bool m_decoded = false;
    std::vector<std::size_t> m_starts;
    std::vector<int> m_counted;
};

Result<ExtendedMatcher> ExtendedMatcher::compile(const ExtendedQuery &query, const VariantTable *variants)
{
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
                Alternative a{QLatin1Char('%') + term + QLatin1Char('%'), std::move(finder).value(), {}, -1};
                if (!clause.negated) {
                    a.index = int(matcher.m_terms.size());
                    matcher.m_terms << alternative.term;
                }
                for (const QString &exclusion : alternative.exclusions) {
                    auto excluded = LikeSpanFinder::compile(read(exclusion));
                    if (!excluded.ok())
                        return excluded.failure();
                    a.exclusions.push_back(std::move(excluded).value());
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
        for (std::size_t x = 0; x < alternative.exclusions.size() && !spans.empty(); ++x)
            dropInside(spans, alternative.exclusions[x].find(utf8, SpanOverlap::LeftToRight));
        for (const Span &s : spans)
            all.push_back(Found{s, alternative.index});
    }
    if (unit.size() > 1)
        sortUnique(all);
    return all;
}

ExtendedMatch ExtendedMatcher::evaluate(std::string_view utf8) const
{
    ExtendedMatch match;
    Text text(utf8);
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
        if (clause->units.size() == 1) {
            std::vector<Found> spans = occurrences(clause->units.front(), utf8);
            if (spans.empty())
                return match;
            taking.insert(taking.end(), spans.begin(), spans.end());
            continue;
        }
        std::vector<std::vector<Found>> bytes;
        std::vector<std::vector<CodePointSpan>> units;
        for (const Unit &unit : clause->units) {
            bytes.push_back(occurrences(unit, utf8));
            if (bytes.back().empty())
                return match;
            std::vector<CodePointSpan> points;
            points.reserve(bytes.back().size());
            for (const Found &f : bytes.back())
                points.push_back(text.codePoints(f.span));
            units.push_back(std::move(points));
        }
        const std::vector<std::vector<bool>> part = chainParticipants(units, clause->links, text.counted());
        const std::size_t before = taking.size();
        for (std::size_t u = 0; u < bytes.size(); ++u)
            for (std::size_t j = 0; j < bytes[u].size(); ++j)
                if (part[u][j])
                    taking.push_back(bytes[u][j]);
        if (taking.size() == before)
            return match;
    }
    match.matches = true;
    sortUnique(taking);
    match.spans.reserve(taking.size());
    match.byteSpans.reserve(taking.size());
    match.terms.reserve(taking.size());
    for (const Found &f : taking) {
        match.spans.push_back(text.codePoints(f.span));
        match.byteSpans.push_back(f.span);
        match.terms.push_back(f.term);
    }
    return match;
}

ExtendedMatch ExtendedMatcher::evaluate(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    return evaluate(std::string_view(utf8.constData(), std::size_t(utf8.size())));
}

std::vector<QStringList> ExtendedMatcher::candidatePatterns() const
{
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
