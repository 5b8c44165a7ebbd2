#pragma once

#include "extendedmatch.h"
#include "extendedquery.h"

#include <vector>

// Which occurrences of the units of a chain "U1 op1 U2 op2 ... Uk" take part
// in a combination u1, ..., uk where each neighbouring pair satisfies its
// operator: they do not overlap, and at most the operator's distance of
// counted characters lie between the end of the first and the start of the
// second (BEFORE: the right one starts at or after the end of the left one).
// units[i] holds the occurrences of unit i; links.size() == units.size() - 1;
// counted[p] is the number of counted characters before code point p, for
// every place an occurrence begins or ends. Returns one flag per occurrence,
// unit by unit; the chain holds when any flag is set. Each step sorts the
// occurrences of one side and looks up the nearest of them for each of the
// other: n log n in the occurrences, never their product.
std::vector<std::vector<bool>> chainParticipants(const std::vector<std::vector<CodePointSpan>> &units,
                                                 const std::vector<ProximityLink> &links,
                                                 const std::vector<int> &counted);
