#pragma once

#include "countedgaps.h"
#include "extendedquery.h"

#include <memory>
#include <vector>

// An occurrence of a unit in a chain: where it begins and ends, in bytes
// of the content.
struct ChainOccurrence {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// Which occurrences of the units of a chain "U1 op1 U2 op2 ... Uk" take part
// in a combination u1, ..., uk where each neighbouring pair satisfies its
// operator: they do not overlap, and at most the operator's distance of
// counted characters lie between the end of the first and the start of the
// second (BEFORE: the right one starts at or after the end of the left one).
// units[i] holds the occurrences of unit i; links.size() == units.size() - 1;
// gaps counts the characters between in the content.
// Returns one flag per occurrence, unit by unit; the chain holds when any
// flag is set. Each step sorts the occurrences of one side and looks up the
// nearest of them for each of the other: n log n in the occurrences, never
// their product.
std::vector<std::vector<bool>> chainParticipants(const std::vector<std::vector<ChainOccurrence>> &units,
                                                 const std::vector<ProximityLink> &links, CountedGaps &gaps);

// Working vectors kept from one chainHolds to the next, so that judging many
// records does not allocate for each.
class ChainScratch {
public:
    ChainScratch();
    ~ChainScratch();

private:
    struct Buffers;
    std::unique_ptr<Buffers> m_buffers;
    friend bool chainHolds(const std::vector<std::vector<ChainOccurrence>> &, const std::vector<ProximityLink> &,
                           CountedGaps &, ChainScratch &);
};

// Whether the chain holds at all (some combination exists), by the forward
// pass of chainParticipants alone: what a search asks.
bool chainHolds(const std::vector<std::vector<ChainOccurrence>> &units, const std::vector<ProximityLink> &links,
                CountedGaps &gaps);
// The same with working vectors kept in scratch.
bool chainHolds(const std::vector<std::vector<ChainOccurrence>> &units, const std::vector<ProximityLink> &links,
                CountedGaps &gaps, ChainScratch &scratch);
