// What a term index alone tells of an extended query's records: the places
// of the terms' pairs (and of lone characters) stand for their occurrences
// (every character of such a term counts, so places are consecutive and the
// characters between two occurrences are a difference of places).

#include "collectionindex.h"
#include "extendedcandidates.h"
#include "extendedmatcher.h"
#include "proximitychain.h"
#include "termplaces.h"

#include <algorithm>
#include <span>
#include <tuple>

// The occurrences of a unit in records, as places: those of ordinals[i] are
// spans[i ? ends[i - 1] : 0, ends[i]), sorted, each stretch once.
struct ExtendedMatcher::Occurrences {
    std::vector<std::uint32_t> ordinals;
    std::vector<std::uint32_t> ends;
    std::vector<ChainOccurrence> spans;
};

namespace {

struct PlacedHit {
    std::uint32_t ordinal;
    ChainOccurrence span;
};

std::tuple<std::uint32_t, std::size_t, std::size_t> key(const PlacedHit &f)
{
    return std::tuple(f.ordinal, f.span.begin, f.span.end);
}

// Whether reading the places of a single character pays for the records
// of open. Its places cost about as much as the records that hold it (a
// place list is passed over record by record) plus a key lookup after each
// counted character; the content of a record costs some thirty times a
// record's places (measured on the 1 GB collection). So a few records, or
// a character that most records hold beside a rare term, are left to their
// content. Terms of two or more characters always pay (their pairs are
// rarer).
bool placesPay(const CollectionIndex &index, const std::u32string &term, const Roaring &open)
{
    if (term.size() != 1 || open.isEmpty())
        return true;
    const std::uint64_t records = open.cardinality();
    if (records * 64 < index.recordCount())
        return false;
    const auto holding = index.answer(false, QStringList{QLatin1Char('%') + QString::fromUcs4(term.data(), 1) + QLatin1Char('%')});
    return !holding || holding->ordinals.cardinality() <= 32 * records;
}

bool unitPays(const CollectionIndex &index, const std::optional<std::u32string> &term,
              const std::vector<std::optional<std::u32string>> &exclusions, const Roaring &open)
{
    return placesPay(index, *term, open)
        && std::all_of(exclusions.begin(), exclusions.end(), [&](const auto &x) { return placesPay(index, *x, open); });
}

// The spans of a term's occurrences in record r of found.
void spansOf(const TermOccurrences &found, std::size_t r, std::size_t length, std::vector<ChainOccurrence> &out)
{
    out.clear();
    for (std::uint32_t k = r ? found.ends[r - 1] : 0; k < found.ends[r]; ++k)
        out.push_back(ChainOccurrence{found.starts[k], found.starts[k] + length});
}

// Drops the spans (sorted, without overlap) that lie inside one of outer
// (sorted, without overlap), as the matcher drops them.
void dropInside(std::vector<ChainOccurrence> &spans, const std::vector<ChainOccurrence> &outer)
{
    std::size_t o = 0;
    std::erase_if(spans, [&](const ChainOccurrence &s) {
        while (o < outer.size() && outer[o].end < s.end)
            ++o;
        return o < outer.size() && outer[o].begin <= s.begin;
    });
}

bool placedWhole(const std::optional<std::u32string> &term, const std::vector<std::optional<std::u32string>> &exclusions)
{
    return term && std::all_of(exclusions.begin(), exclusions.end(), [](const auto &x) { return x.has_value(); });
}
}

std::optional<ExtendedMatcher::Occurrences> ExtendedMatcher::placedOccurrences(const CollectionIndex &index,
                                                                                std::span<const Alternative> unit,
                                                                                const Roaring &within) const
{
    if (unit.size() == 1 && unit.front().placedExclusions.empty()) {
        // One term alone: its occurrences as they are, with no merging.
        std::optional<TermOccurrences> term = termOccurrences(index, *unit.front().placed, &within);
        if (!term)
            return std::nullopt;
        const std::size_t length = unit.front().placed->size();
        Occurrences out{std::move(term->ordinals), std::move(term->ends), {}};
        out.spans.reserve(term->starts.size());
        for (const std::uint32_t p : term->starts)
            out.spans.push_back(ChainOccurrence{p, p + length});
        return out;
    }
    std::vector<PlacedHit> all;
    std::vector<ChainOccurrence> spans, outer;
    for (const Alternative &a : unit) {
        // Each alternative's hits come in order: merged with those before.
        const std::size_t merged = all.size();
        const auto mergeIn = [&] {
            std::inplace_merge(all.begin(), all.begin() + std::ptrdiff_t(merged), all.end(),
                               [](const PlacedHit &a, const PlacedHit &b) { return key(a) < key(b); });
        };
        const std::optional<TermOccurrences> term = termOccurrences(index, *a.placed, &within);
        if (!term)
            return std::nullopt;
        Roaring holding;
        holding.addMany(term->ordinals.size(), term->ordinals.data());
        std::vector<TermOccurrences> exclusions;
        for (const std::optional<std::u32string> &x : a.placedExclusions) {
            std::optional<TermOccurrences> found = termOccurrences(index, *x, &holding);
            if (!found)
                return std::nullopt;
            exclusions.push_back(std::move(*found));
        }
        std::vector<std::size_t> next(exclusions.size(), 0); // each exclusion's record, in step
        for (std::size_t r = 0; r < term->ordinals.size(); ++r) {
            const std::uint32_t ordinal = term->ordinals[r];
            spansOf(*term, r, a.placed->size(), spans);
            for (std::size_t x = 0; x < exclusions.size() && !spans.empty(); ++x) {
                const TermOccurrences &excluded = exclusions[x];
                std::size_t &at = next[x];
                while (at < excluded.ordinals.size() && excluded.ordinals[at] < ordinal)
                    ++at;
                if (at < excluded.ordinals.size() && excluded.ordinals[at] == ordinal) {
                    spansOf(excluded, at, a.placedExclusions[x]->size(), outer);
                    dropInside(spans, outer);
                }
            }
            for (const ChainOccurrence &s : spans)
                all.push_back(PlacedHit{ordinal, s});
        }
        mergeIn();
    }
    if (unit.size() > 1)
        all.erase(std::unique(all.begin(), all.end(), [](const PlacedHit &a, const PlacedHit &b) { return key(a) == key(b); }),
                  all.end());
    Occurrences out;
    for (const PlacedHit &f : all) {
        if (out.ordinals.empty() || out.ordinals.back() != f.ordinal) {
            out.ordinals.push_back(f.ordinal);
            out.ends.push_back(0);
        }
        out.spans.push_back(f.span);
        out.ends.back() = std::uint32_t(out.spans.size());
    }
    return out;
}

std::optional<Roaring> ExtendedMatcher::recordsHolding(const CollectionIndex &index, const Unit &unit,
                                                       const Roaring &within) const
{
    Roaring holding;
    for (const Alternative &a : unit) {
        // A lone character without exclusions is answered by its postings,
        // with no place read.
        const bool byPostings = a.placed && a.placed->size() == 1 && a.exclusions.empty();
        if (!byPostings && placedWhole(a.placed, a.placedExclusions)
            && unitPays(index, a.placed, a.placedExclusions, within)) {
            const std::optional<Occurrences> found = placedOccurrences(index, std::span(&a, 1), within);
            if (!found)
                return std::nullopt;
            holding.addMany(found->ordinals.size(), found->ordinals.data());
            continue;
        }
        // Without exclusions, postings that are exact answer it.
        std::optional<CollectionIndex::Answer> answer;
        if (a.exclusions.empty())
            answer = index.answer(false, QStringList{a.pattern});
        if (!answer || !answer->exact)
            return std::nullopt;
        holding |= answer->ordinals & within;
    }
    return holding;
}

std::optional<Roaring> ExtendedMatcher::chainRecords(const CollectionIndex &index, const Clause &clause,
                                                     const Roaring &within, const std::atomic<bool> *cancel) const
{
    const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
    Roaring open = within;
    std::vector<Occurrences> units;
    for (const Unit &unit : clause.units) {
        // A frequent character's places take a good part of a second.
        if (cancelled())
            return std::nullopt;
        for (const Alternative &a : unit)
            if (!unitPays(index, a.placed, a.placedExclusions, open))
                return std::nullopt; // the content of open decides
        std::optional<Occurrences> found = placedOccurrences(index, unit, open);
        if (!found)
            return std::nullopt;
        open = Roaring();
        open.addMany(found->ordinals.size(), found->ordinals.data());
        units.push_back(std::move(*found));
    }
    // Each unit's records, in step, for the records every unit holds.
    Roaring holding;
    std::vector<std::size_t> at(units.size(), 0);
    std::vector<std::vector<ChainOccurrence>> spans(units.size());
    CountedGaps gaps = CountedGaps::ofPlaces();
    ChainScratch scratch;
    std::uint32_t judged = 0;
    for (const std::uint32_t ordinal : open) {
        if (++judged % 4096 == 0 && cancelled())
            return std::nullopt;
        for (std::size_t u = 0; u < units.size(); ++u) {
            const Occurrences &o = units[u];
            while (o.ordinals[at[u]] < ordinal)
                ++at[u];
            const std::size_t r = at[u];
            spans[u].assign(o.spans.begin() + (r ? o.ends[r - 1] : 0), o.spans.begin() + o.ends[r]);
        }
        if (chainHolds(spans, clause.links, gaps, scratch))
            holding.add(ordinal);
    }
    return holding;
}

std::optional<IndexVerdict> ExtendedMatcher::judge(const CollectionIndex &index, const std::atomic<bool> *cancel) const
{
    std::optional<Roaring> open = extendedCandidates(index, candidatePatterns());
    if (!open)
        return std::nullopt;
    bool everyClause = true;
    // Clauses of one unit first: their postings narrow the records cheaply
    // (as «!不» does), before a chain reads places for those left.
    std::vector<const Clause *> order;
    for (const Clause &clause : m_clauses)
        if (clause.units.size() == 1)
            order.push_back(&clause);
    for (const Clause &clause : m_clauses)
        if (clause.units.size() > 1)
            order.push_back(&clause);
    for (const Clause *each : order) {
        const Clause &clause = *each;
        if (open->isEmpty())
            break;
        const bool chain = clause.units.size() > 1;
        const bool placed = std::all_of(clause.units.begin(), clause.units.end(), [](const Unit &unit) {
            return std::all_of(unit.begin(), unit.end(), [](const Alternative &a) {
                return placedWhole(a.placed, a.placedExclusions);
            });
        });
        if (chain && !placed) {
            everyClause = false;
            continue;
        }
        std::optional<Roaring> holding = chain ? chainRecords(index, clause, *open, cancel)
                                               : recordsHolding(index, clause.units.front(), *open);
        if (!holding) {
            if (index.damaged() || (cancel && cancel->load()))
                return std::nullopt;
            everyClause = false; // a term the index cannot answer: the content decides
            continue;
        }
        if (clause.negated)
            *open -= *holding;
        else
            *open = std::move(*holding);
    }
    IndexVerdict verdict;
    (everyClause ? verdict.matching : verdict.undecided) = std::move(*open);
    return verdict;
}

std::optional<Roaring> ExtendedMatcher::candidates(const CollectionIndex &index) const
{
    std::optional<IndexVerdict> verdict = judge(index);
    if (!verdict)
        return std::nullopt;
    return verdict->matching | verdict->undecided;
}
