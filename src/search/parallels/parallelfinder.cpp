/*
 * Prepares a passage for the search and finds its parallels in one record's content. The
 * constructor builds the passage's counted characters with their forms, and then the pair table
 * that refers to them. mayHold and candidates pick the records worth aligning, either from content
 * or through the index's like patterns. inContent then aligns the passage in each band of shared
 * pairs, filters the alignments, drops overlaps and places each one kept in the content.
 */
#include "parallelfinder.h"

#include "collectionindex.h"
#include "utf8.h"

#include <algorithm>

ParallelFinder::ParallelFinder(const QString &passage, const VariantTable *variants, ParallelCriteria criteria)
    : m_criteria(criteria), m_forms(variants != nullptr),
      m_passage(std::make_unique<PassageCharacters>(countedText(passage), variants)),
      m_pairs(std::make_unique<PassagePairs>(*m_passage))
{
    // The default is 60 % of the passage rounded up, at least 4: 20 counted characters give (1200
    // + 99) / 100 = 12, and 5 give 3, raised to 4.
    m_minLength = criteria.minLength > 0 ? criteria.minLength : std::max(4, (60 * m_passage->size() + 99) / 100);
}

bool ParallelFinder::mayHold(std::string_view content) const
{
    if (m_passage->size() < 2)
        return false;
    const int needed = m_pairs->neededPairs();
    return m_pairs->sharedPairs(countedText(content).chars, needed) >= needed;
}

std::optional<Roaring> ParallelFinder::candidates(const CollectionIndex &index) const
{
    Roaring found;
    if (m_passage->size() < 2)
        return found;
    const QStringList patterns = m_pairs->patterns(m_forms);
    // shared[r] is how many distinct pair patterns record r matches; ordinals at or past the
    // record count are skipped.
    std::vector<std::uint16_t> shared(index.recordCount(), 0);
    for (const QString &pattern : patterns) {
        const auto answer = index.answer(true, QStringList{pattern});
        if (!answer)
            return std::nullopt;
        for (const std::uint32_t ordinal : answer->ordinals)
            if (ordinal < shared.size())
                ++shared[ordinal];
    }
    // The least number of shared pairs that keeps the candidates within
    // the cap, and never below what mayHold asks.
    std::vector<std::size_t> holding(patterns.size() + 2, 0);
    for (const std::uint16_t n : shared)
        ++holding[n];
    // For 100000 records the cap is min(2000, 12500) = 2000; for 8000 records it is 1000; for 1000
    // records it is 500.
    const std::size_t cap = std::min(CandidateCap, std::max<std::size_t>(index.recordCount() / 8, 500));
    int needed = int(patterns.size());
    // needed steps down from every pattern while the records matching at least needed - 1 stay
    // within the cap, never below neededPairs. With 10 patterns, holding[10] = 5, holding[9] = 30,
    // holding[8] = 3000 and a cap of 2000: 35 fits and 3035 does not, so needed is 9. If the
    // records matching every pattern already pass the cap, all of them are still taken.
    for (std::size_t atLeast = holding[std::size_t(needed)]; needed > m_pairs->neededPairs();) {
        if (atLeast + holding[std::size_t(needed - 1)] > cap)
            break;
        atLeast += holding[std::size_t(--needed)];
    }
    for (std::uint32_t ordinal = 0; ordinal < shared.size(); ++ordinal)
        if (shared[ordinal] >= needed)
            found.add(ordinal);
    return found;
}

namespace {

// Aligns in every band of [low, high] and again beside what each found,
// so that two copies whose bands touch are both found.
void alignBands(const PassageCharacters &passage, const PassagePairs &pairs, const std::u32string &text,
                const std::vector<PassagePairs::Hit> &hits, int low, int high, int depth,
                std::vector<Alignment> &found)
{
    for (const Band &band : pairs.bands(hits, low, high)) {
        // A cell on diagonal d at passage place j reads text index j + d, so the band [low, high]
        // reads text [low, high + m - 1], which is why the end is high + passage.size().
        Alignment a = alignBanded(passage, text, band.diagonalLow, band.diagonalHigh + passage.size(),
                                  band.diagonalLow, band.diagonalHigh);
        if (a.empty())
            continue;
        const int d1 = a.textBegin - a.passageBegin, d2 = a.textEnd - a.passageEnd;
        const int foundLow = std::min(d1, d2), foundHigh = std::max(d1, d2);
        found.push_back(std::move(a));
        // The diagonals beside the found copy, kept within [low, high], are searched again. Their
        // bands are recomputed from the hits there, so a side with too few shared pairs ends the
        // recursion, and depth stops it after eight levels.
        if (depth < 8) {
            alignBands(passage, pairs, text, hits, std::max(low, band.diagonalLow), foundLow - 1, depth + 1, found);
            alignBands(passage, pairs, text, hits, foundHigh + 1, std::min(high, band.diagonalHigh), depth + 1, found);
        }
    }
}
}

std::vector<Parallel> ParallelFinder::inContent(std::string_view content) const
{
    std::vector<Parallel> kept;
    const int m = m_passage->size();
    if (m < 2)
        return kept;
    const CountedText text = countedText(content);
    const std::vector<PassagePairs::Hit> hits = m_pairs->hits(text.chars);
    if (hits.empty())
        return kept;
    std::vector<Alignment> found;
    alignBands(*m_passage, *m_pairs, text.chars, hits, hits.front().diagonal, hits.back().diagonal, 0, found);

    std::vector<Parallel> listed;
    for (Alignment &a : found) {
        Parallel p;
        p.identity = a.identity();
        p.score = a.score;
        if (p.identity < m_criteria.minIdentity || a.textEnd - a.textBegin < m_minLength)
            continue;
        // Uncounted characters between the first and last aligned counted characters fall inside
        // the span. Counted characters at code points 5, 6, 8 and 9 give start 5 and length 9 + 1
        // - 5 = 5.
        p.start = text.codePoints[std::size_t(a.textBegin)];
        p.length = text.codePoints[std::size_t(a.textEnd - 1)] + 1 - p.start;
        p.exact = a.passageBegin == 0 && a.passageEnd == m
                  && std::all_of(a.steps.begin(), a.steps.end(), [](const AlignStep &s) { return s.op == AlignOp::Equal; });
        p.alignment = std::move(a);
        listed.push_back(std::move(p));
    }
    // Of overlapping spans only the best scoring one (the longer on a tie).
    std::sort(listed.begin(), listed.end(), [](const Parallel &a, const Parallel &b) {
        return a.score != b.score ? a.score > b.score : a.length > b.length;
    });
    // A span is kept only when it overlaps no span kept before it, so the better scoring span
    // wins.
    for (Parallel &p : listed) {
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const Parallel &k) {
            return p.start < k.start + k.length && k.start < p.start + p.length;
        });
        if (!overlaps)
            kept.push_back(std::move(p));
    }
    std::sort(kept.begin(), kept.end(), [](const Parallel &a, const Parallel &b) { return a.start < b.start; });
    for (Parallel &p : kept) {
        p.text = codePointSlice(content, p.start, p.length);
        const std::u32string_view span(text.chars.data() + p.alignment.textBegin, std::size_t(p.countedLength()));
        // before ends where a copy starting at textBegin - 1 would end, so overlapping copies
        // count too. With chars "ababab" and span "abab" at 2, before is "ababa" and sameBefore is
        // 1.
        const std::u32string_view before(text.chars.data(), std::size_t(p.alignment.textBegin) + span.size() - 1);
        for (std::size_t at = before.find(span); at != std::u32string_view::npos && at < std::size_t(p.alignment.textBegin);
             at = before.find(span, at + 1))
            ++p.sameBefore;
    }
    return kept;
}

QString codePointSlice(std::string_view utf8, int start, int length)
{
    std::u32string slice;
    int at = 0;
    // Content shorter than start + length gives a shorter slice.
    for (std::size_t i = 0; i < utf8.size() && at < start + length; ++at) {
        const char32_t c = Utf8::next(utf8, i);
        if (at >= start)
            slice.push_back(c);
    }
    return QString::fromUcs4(slice.data(), qsizetype(slice.size()));
}
