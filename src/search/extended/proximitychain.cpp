#include "proximitychain.h"

#include <algorithm>

namespace {

// The occurrences of one side that are still possible, sorted by where they
// end and by where they begin.
struct Reachable {
    std::vector<std::size_t> ends;
    std::vector<std::size_t> begins;
};

void reachable(const std::vector<ChainOccurrence> &spans, const std::vector<bool> &flags, Reachable &r)
{
    r.ends.clear();
    r.begins.clear();
    for (std::size_t i = 0; i < spans.size(); ++i)
        if (flags[i]) {
            r.ends.push_back(spans[i].end);
            r.begins.push_back(spans[i].begin);
        }
    std::sort(r.ends.begin(), r.ends.end());
    std::sort(r.begins.begin(), r.begins.end());
}

// Whether s stands within link of some occurrence of other. otherMayPrecede:
// an occurrence ending before s may pair with it; otherMayFollow: one
// beginning after s may. The nearest on each side has the fewest counted
// characters between, because counted only grows along the text.
bool linked(const ChainOccurrence &s, const Reachable &other, const ProximityLink &link, bool otherMayPrecede,
            bool otherMayFollow, CountedGaps &gaps)
{
    if (otherMayPrecede) {
        // The last end at or before s begins.
        const auto after = std::upper_bound(other.ends.begin(), other.ends.end(), s.begin);
        if (after != other.ends.begin() && gaps.atMost(*std::prev(after), s.begin, link.distance))
            return true;
    }
    if (otherMayFollow) {
        // The first beginning at or after s ends.
        const auto next = std::lower_bound(other.begins.begin(), other.begins.end(), s.end);
        if (next != other.begins.end() && gaps.atMost(s.end, *next, link.distance))
            return true;
    }
    return false;
}

// Sets flags[j] to whether occurrence j of `spans` has a reachable partner
// in `other` (whose flags are otherFlags) across link; `spansOnRight` tells
// which operand of the link spans is.
void step(const std::vector<ChainOccurrence> &spans, std::vector<bool> &flags,
          const std::vector<ChainOccurrence> &other, const std::vector<bool> &otherFlags, const ProximityLink &link,
          bool spansOnRight, CountedGaps &gaps, Reachable &partners)
{
    reachable(other, otherFlags, partners);
    const bool near = link.kind == Proximity::Near;
    for (std::size_t j = 0; j < spans.size(); ++j)
        flags[j] = flags[j] && linked(spans[j], partners, link, near || spansOnRight, near || !spansOnRight, gaps);
}
}

struct ChainScratch::Buffers {
    std::vector<bool> previous, current;
    Reachable partners;
};

ChainScratch::ChainScratch() : m_buffers(std::make_unique<Buffers>()) {}
ChainScratch::~ChainScratch() = default;

bool chainHolds(const std::vector<std::vector<ChainOccurrence>> &units, const std::vector<ProximityLink> &links,
                CountedGaps &gaps)
{
    ChainScratch scratch;
    return chainHolds(units, links, gaps, scratch);
}

bool chainHolds(const std::vector<std::vector<ChainOccurrence>> &units, const std::vector<ProximityLink> &links,
                CountedGaps &gaps, ChainScratch &scratch)
{
    // A chain holds when some occurrence of the last unit ends one: the
    // forward pass alone.
    ChainScratch::Buffers &b = *scratch.m_buffers;
    b.previous.assign(units.front().size(), true);
    for (std::size_t i = 1; i < units.size(); ++i) {
        b.current.assign(units[i].size(), true);
        step(units[i], b.current, units[i - 1], b.previous, links[i - 1], true, gaps, b.partners);
        b.previous.swap(b.current);
    }
    return std::find(b.previous.begin(), b.previous.end(), true) != b.previous.end();
}

std::vector<std::vector<bool>> chainParticipants(const std::vector<std::vector<ChainOccurrence>> &units,
                                                 const std::vector<ProximityLink> &links, CountedGaps &gaps)
{
    const std::size_t k = units.size();
    std::vector<std::vector<bool>> forward(k), backward(k);
    for (std::size_t i = 0; i < k; ++i) {
        forward[i].assign(units[i].size(), true);
        backward[i].assign(units[i].size(), true);
    }
    // Forward: occurrence j of unit i ends a chain u1..ui that holds;
    // backward: it starts a chain ui..uk that holds.
    Reachable partners;
    for (std::size_t i = 1; i < k; ++i)
        step(units[i], forward[i], units[i - 1], forward[i - 1], links[i - 1], true, gaps, partners);
    for (std::size_t i = k - 1; i-- > 0;)
        step(units[i], backward[i], units[i + 1], backward[i + 1], links[i], false, gaps, partners);
    for (std::size_t i = 0; i < k; ++i)
        for (std::size_t j = 0; j < units[i].size(); ++j)
            forward[i][j] = forward[i][j] && backward[i][j];
    return forward;
}
