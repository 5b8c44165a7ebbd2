#include "likespans.h"

#include "casefolding.h"
#include "likesyntax.h"
#include "utf8.h"

#include <QList>
#include <QStringEncoder>

#include <algorithm>

namespace {

bool isAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

}

Result<LikeSpanFinder> LikeSpanFinder::compile(const QString &term)
{
    // Read as the search reads it, wrapped in "%": the same failures.
    const Result<LikeSyntax> syntax = LikeSyntax::parse(QLatin1Char('%') + term + QLatin1Char('%'));
    if (!syntax.ok())
        return syntax.failure();
    LikeSpanFinder finder;
    finder.m_segments = syntax->segments();
    // An empty segment (from "%%", or "[]" next to "%") is one more "%";
    // a term of no segment at all matches no character.
    std::erase_if(finder.m_segments, [](const Segment &segment) { return segment.empty(); });
    if (finder.m_segments.size() == 1) {
        std::u32string literal;
        bool caseBlind = false;
        for (const LikeElement &e : finder.m_segments.front()) {
            const bool letter = e.kind == LikeElement::Kind::Literal && isAsciiLetter(e.folded);
            if (e.kind != LikeElement::Kind::Literal || !(letter || CaseFolding::isCaseless(e.folded)))
                return finder;
            caseBlind = caseBlind || letter;
            finder.m_foldsKelvin = finder.m_foldsKelvin || e.folded == U'k';
            finder.m_foldsLongS = finder.m_foldsLongS || e.folded == U's';
            literal.push_back(e.folded);
        }
        if (literal.empty())
            return finder;
        QStringEncoder toUtf8(QStringEncoder::Utf8);
        const QByteArray bytes = toUtf8(QString::fromUcs4(literal.data(), qsizetype(literal.size())));
        auto plain = std::make_shared<const std::string>(bytes.constData(), std::size_t(bytes.size()));
        finder.m_plainFinder = std::make_shared<const SubstringFinder>(*plain, caseBlind);
        finder.m_plainBytes = std::move(plain);
    }
    return finder;
}

std::vector<LikeSpanFinder::Span> LikeSpanFinder::find(std::string_view utf8, SpanOverlap overlap) const
{
    if (m_plainFinder && !mayHoldFoldingSigns(utf8))
        return findPlain(utf8, overlap);
    return findDecoded(utf8, overlap);
}

bool LikeSpanFinder::mayHoldFoldingSigns(std::string_view utf8) const
{
    // The Kelvin sign folds to "k" and the long s to "s": only a decoded
    // comparison sees them.
    return (m_foldsKelvin && utf8.find("\xE2\x84\xAA") != std::string_view::npos)
        || (m_foldsLongS && utf8.find("\xC5\xBF") != std::string_view::npos);
}

std::vector<LikeSpanFinder::Span> LikeSpanFinder::findPlain(std::string_view utf8, SpanOverlap overlap) const
{
    std::vector<Span> spans;
    const std::size_t length = m_plainBytes->size();
    // The needle is whole UTF-8, so it is only ever found at a character's
    // first byte; the next search may start one byte on.
    const std::size_t step = overlap == SpanOverlap::LeftToRight ? length : 1;
    for (std::size_t at = m_plainFinder->find(utf8, 0); at != SubstringFinder::npos;
         at = m_plainFinder->find(utf8, at + step))
        spans.push_back(Span{at, at + length});
    return spans;
}

namespace {
bool elementMatches(const LikeElement &e, char32_t folded, char32_t raw)
{
    if (e.kind == LikeElement::Kind::AnyOne)
        return true;
    if (e.kind == LikeElement::Kind::Literal)
        return e.folded == folded;
    bool inSet = false;
    for (const auto &[low, high] : e.ranges)
        inSet = inSet || CaseFolding::inRangeIgnoringCase(raw, low, high);
    return inSet != e.negated;
}

template <typename S>
bool segmentAt(const S &segment, const std::u32string &folded, const std::u32string &raw, std::size_t at)
{
    if (at + segment.size() > folded.size())
        return false;
    for (std::size_t k = 0; k < segment.size(); ++k)
        if (!elementMatches(segment[k], folded[at + k], raw[at + k]))
            return false;
    return true;
}
}

std::vector<LikeSpanFinder::Span> LikeSpanFinder::findDecoded(std::string_view utf8, SpanOverlap overlap) const
{
    std::vector<Span> spans;
    if (m_segments.empty())
        return spans;
    std::u32string raw;
    std::vector<std::size_t> starts;
    Utf8::decodeWithOffsets(utf8, raw, starts);
    std::u32string folded(raw.size(), U'\0');
    for (std::size_t i = 0; i < raw.size(); ++i)
        folded[i] = CaseFolding::fold(raw[i]);
    const Segment &head = m_segments.front();
    for (std::size_t begin = 0; begin < raw.size(); ++begin) {
        if (!segmentAt(head, folded, raw, begin))
            continue;
        // Every element is one character, so the leftmost placement of each
        // later segment gives the shortest match from this beginning; once a
        // segment has no placement, no later beginning has one either.
        std::size_t pos = begin + head.size();
        bool found = true;
        for (std::size_t s = 1; found && s < m_segments.size(); ++s) {
            const Segment &segment = m_segments[s];
            while (pos + segment.size() <= raw.size() && !segmentAt(segment, folded, raw, pos))
                ++pos;
            found = pos + segment.size() <= raw.size();
            pos += segment.size();
        }
        if (!found)
            break;
        spans.push_back(Span{starts[begin], starts[pos]});
        // Left to right, the next occurrence begins where this one ends
        // (every match has at least one character).
        if (overlap == SpanOverlap::LeftToRight)
            begin = pos - 1;
    }
    return spans;
}
