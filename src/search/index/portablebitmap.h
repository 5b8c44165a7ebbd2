#pragma once

#include <roaring/roaring.hh>

#include <cstddef>
#include <cstdint>
#include <optional>

// Reads a bitmap in Roaring's portable serialised form, as Roaring::write
// makes it with portable set, checking what CRoaring's own reader (0.2)
// believes: containers in ascending key order, each one's values ascending
// and exactly as many as its stated count, runs that neither overlap nor
// leave their container, no byte left over, and every value below limit.
// nullopt when a check fails or the bytes end early (a damaged or forged
// index). The work is bounded by size.
std::optional<Roaring> readPortableBitmap(const char *bytes, std::size_t size, std::uint64_t limit);
