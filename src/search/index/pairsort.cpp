/*
 * Sorts 64-bit values or key/payload pairs with one stable least-significant-digit radix sort.
 * Keys are cut into digits of at most 11 bits, and every digit's histogram is counted in a single
 * pass. Each pass then scatters from one buffer into the other, so the result ends in whichever
 * buffer the last pass wrote. sortUnique then drops adjacent repeats in place.
 */
#include "pairsort.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace PairSort {
namespace {

constexpr int kMaxDigitBits = 11;

std::size_t dropRepeats(std::uint64_t *pairs, std::size_t count)
{
    // Only neighbouring equal values are dropped, so this relies on sorted input; the first of
    // each run is kept.
    if (count == 0)
        return 0;
    std::size_t kept = 1;
    for (std::size_t i = 1; i < count; ++i)
        if (pairs[i] != pairs[kept - 1])
            pairs[kept++] = pairs[i];
    return kept;
}

// The stable radix sort behind both: keyOf(value) is below 2^keyBits.
template <typename T, typename KeyOf>
T *radixSort(T *values, T *scratch, std::size_t count, int keyBits, KeyOf keyOf)
{
    keyBits = std::clamp(keyBits, 1, 64);
    // Digits are spread evenly: keyBits 44 gives 4 digits of 11 bits (2048 buckets), and keyBits
    // 20 gives 2 digits of 10 bits.
    const int digits = (keyBits + kMaxDigitBits - 1) / kMaxDigitBits;
    const int digitBits = (keyBits + digits - 1) / digits;
    const std::size_t buckets = std::size_t(1) << digitBits;
    const std::uint64_t mask = buckets - 1;
    // Every digit's counts in one read of the data.
    std::vector<std::size_t> counts(std::size_t(digits) * buckets, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t key = keyOf(values[i]);
        for (int d = 0; d < digits; ++d)
            ++counts[std::size_t(d) * buckets + ((key >> (d * digitBits)) & mask)];
    }
    T *from = values;
    T *to = scratch;
    // count > 0 guards the read of from[0] below.
    for (int d = 0; d < digits && count > 0; ++d) {
        std::size_t *h = counts.data() + std::size_t(d) * buckets;
        const int shift = d * digitBits;
        // A digit that every value shares moves nothing.
        if (h[(keyOf(from[0]) >> shift) & mask] == count)
            continue;
        std::size_t at = 0;
        // This turns counts into start positions: counts {2,0,3} become {0,2,2}.
        for (std::size_t b = 0; b < buckets; ++b)
            at += std::exchange(h[b], at);
        for (std::size_t i = 0; i < count; ++i) {
            const T v = from[i];
            to[h[(keyOf(v) >> shift) & mask]++] = v;
        }
        std::swap(from, to);
    }
    return from;
}
}

std::uint64_t *sortByKey(std::uint64_t *values, std::uint64_t *scratch, std::size_t count, int lowBits, int keyBits)
{
    // The key width is capped at the bits left after the shift, e.g. lowBits 20 allows at most 44.
    return radixSort(values, scratch, count, std::min(keyBits, 64 - lowBits),
                     [lowBits](std::uint64_t v) { return v >> lowBits; });
}

Carried *sortCarried(Carried *values, Carried *scratch, std::size_t count, int keyBits)
{
    return radixSort(values, scratch, count, keyBits, [](const Carried &v) { return v.key; });
}

std::uint64_t *sortUnique(std::uint64_t *pairs, std::uint64_t *scratch, std::size_t &count, int keyBits)
{
    std::uint64_t *sorted = sortByKey(pairs, scratch, count, kOrdinalBits, keyBits);
    count = dropRepeats(sorted, count);
    return sorted;
}
}
