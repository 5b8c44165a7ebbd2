#pragma once

#include <cstddef>
#include <cstdint>

// Pairs of an index build batch: a key in the high bits, the record's
// ordinal within its batch in the low kOrdinalBits bits.
namespace PairSort {

inline constexpr int kOrdinalBits = 20;
inline constexpr std::uint32_t kOrdinalMask = (std::uint32_t(1) << kOrdinalBits) - 1;

constexpr std::uint64_t pair(std::uint64_t key, std::uint32_t ordinal)
{
    return (key << kOrdinalBits) | ordinal;
}

// Sorts values[0, count) by their bits above the lowest lowBits, which are
// below 2^keyBits, keeping values of equal keys in their order (a stable
// radix sort). Returns where the result lies (values or scratch, which must
// hold count values).
std::uint64_t *sortByKey(std::uint64_t *values, std::uint64_t *scratch, std::size_t count, int lowBits, int keyBits);

// A key with what travels with it through a sort.
struct Carried {
    std::uint64_t key;
    std::uint64_t payload;
};

// Sorts values[0, count) by key (below 2^keyBits), keeping values of equal
// keys in their order (a stable radix sort). Returns where the result lies
// (values or scratch, which must hold count values).
Carried *sortCarried(Carried *values, Carried *scratch, std::size_t count, int keyBits);

// Sorts pairs[0, count) by key only, keeping pairs of equal keys in their
// order (a stable radix sort, so ordinals written ascending stay so), then
// drops repeated pairs. Keys are below 2^keyBits (at most 44); scratch must
// hold count pairs. Returns where the result lies (pairs or scratch) and
// sets count to the number kept.
std::uint64_t *sortUnique(std::uint64_t *pairs, std::uint64_t *scratch, std::size_t &count, int keyBits);
}
