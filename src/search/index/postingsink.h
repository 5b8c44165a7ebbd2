#pragma once

#include "textkeys.h"

#include <cstddef>
#include <cstdint>

// The places of a key's records (TextKeys::placed keys only): those of the
// i-th ordinal handed over are values[i ? ends[i - 1] : first, ends[i]),
// ascending and never empty. An unplaced key has none (ends null).
struct PlacesView {
    const std::uint32_t *values = nullptr;
    const std::uint32_t *ends = nullptr;
    std::uint32_t first = 0;
    bool empty() const { return ends == nullptr; }
};

// Receives the finished postings of an index build, one key at a time, in
// strictly ascending key order (kContentKey last). The ordinals of a key
// are ascending, without repeats, and never empty.
class PostingSink {
public:
    virtual ~PostingSink() = default;
    // False stops the build (the sink could not keep the postings).
    virtual bool add(TextKeys::Key key, const std::uint32_t *ordinals, std::size_t count, const PlacesView &places) = 0;
};
