#pragma once

#include "pairsort.h"
#include "textkeys.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// A sorted batch of postings as an index build keeps it until the merge:
// for each key in ascending order the varint difference to the previous
// key, the varint count of ordinals, then the ordinals within the batch as
// varint gaps (the first one as it is), each followed, for a placed key
// (TextKeys::placed), by the varint count of its places and the places as
// varint gaps (the first one as it is).

// Where a merge can start reading a run: a key's entry at offset, its key
// coded as the difference to previous.
struct RunSkip {
    TextKeys::Key key = 0;
    TextKeys::Key previous = 0;
    std::uint64_t offset = 0;
};
inline constexpr std::size_t kSkipBytes = 4096;

namespace IndexBuildRun {
// The placed pairs of a batch sorted by key: each one's dense key, and as
// its payload its record's ordinal (high 32 bits) and its place; in the
// order of (key, ordinal, place).
struct Placed {
    const PairSort::Carried *sorted = nullptr;
    std::size_t count = 0;
    static std::uint32_t ordinal(const PairSort::Carried &c) { return std::uint32_t(c.payload >> 32); }
    static std::uint32_t place(const PairSort::Carried &c) { return std::uint32_t(c.payload); }
};

inline void putVarint(std::vector<std::uint8_t> &out, std::uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    out.push_back(std::uint8_t(v));
}

// Appends the encoding of sorted, unique pairs (see PairSort) of unplaced
// keys and of the placed pairs (whose keys are all placed) to out (the run
// starts at out's beginning), their keys turned into index keys by keyOf
// (which keeps their order), and a skip entry about every kSkipBytes.
template <typename KeyOf>
void encode(const std::uint64_t *pairs, std::size_t count, const Placed &placed, KeyOf &&keyOf,
            std::vector<std::uint8_t> &out, std::vector<RunSkip> &skips)
{
    TextKeys::Key previous = 0;
    std::size_t lastSkip = 0;
    std::size_t i = 0, p = 0; // the next pair and placed pair
    while (i < count || p < placed.count) {
        const std::uint64_t pairKey = i < count ? pairs[i] >> PairSort::kOrdinalBits : UINT64_MAX;
        const std::uint64_t placedKey = p < placed.count ? placed.sorted[p].key : UINT64_MAX;
        const std::uint64_t dense = std::min(pairKey, placedKey);
        const TextKeys::Key key = keyOf(dense);
        if (out.size() >= lastSkip + kSkipBytes) {
            skips.push_back(RunSkip{key, previous, out.size()});
            lastSkip = out.size();
        }
        putVarint(out, key - previous);
        previous = key;
        std::uint32_t last = 0;
        if (pairKey < placedKey) {
            std::size_t end = i + 1;
            while (end < count && (pairs[end] >> PairSort::kOrdinalBits) == dense)
                ++end;
            putVarint(out, end - i);
            for (; i < end; ++i) {
                const std::uint32_t ordinal = std::uint32_t(pairs[i]) & PairSort::kOrdinalMask;
                putVarint(out, ordinal - last);
                last = ordinal;
            }
            continue;
        }
        // A placed key: its records are those of its placed pairs.
        std::size_t end = p, records = 0;
        for (std::uint32_t ordinal = UINT32_MAX; end < placed.count && placed.sorted[end].key == dense; ++end) {
            const std::uint32_t o = Placed::ordinal(placed.sorted[end]);
            records += o != ordinal ? 1 : 0;
            ordinal = o;
        }
        putVarint(out, records);
        while (p < end) {
            const std::uint32_t ordinal = Placed::ordinal(placed.sorted[p]);
            std::size_t q = p + 1;
            while (q < end && Placed::ordinal(placed.sorted[q]) == ordinal)
                ++q;
            putVarint(out, ordinal - last);
            last = ordinal;
            putVarint(out, q - p);
            std::uint32_t at = 0;
            for (; p < q; ++p) {
                const std::uint32_t place = Placed::place(placed.sorted[p]);
                putVarint(out, place - at);
                at = place;
            }
        }
    }
}
}

// The places of merged ordinals: those of the j-th are
// values[j ? ends[j - 1] : 0, ends[j]), none for an unplaced key.
struct PlaceLists {
    std::vector<std::uint32_t> values;
    std::vector<std::uint32_t> ends;
    void clear()
    {
        values.clear();
        ends.clear();
    }
};

// Reads the keys of one encoded run from a key on, from memory or from a
// scratch file, up to (not including) a bound key.
class RunCursor {
public:
    // Bytes [begin, end) of a run in memory, kept alive by the caller,
    // starting at a key entry whose key is coded against previous.
    RunCursor(const std::uint8_t *begin, const std::uint8_t *end, TextKeys::Key previous, std::uint32_t base, TextKeys::Key bound);
    // The same from bytes [offset, offset + size) of an open file
    // descriptor, read through a buffer (safe beside other cursors).
    RunCursor(int fd, std::uint64_t offset, std::uint64_t size, TextKeys::Key previous, std::uint32_t base,
              TextKeys::Key bound, std::size_t bufferBytes);

    // Moves to the next key below the bound; false past it, at the end of
    // the bytes or on a read error.
    bool advance();
    // Moves to the first key not below `from`; false as advance().
    bool seek(TextKeys::Key from);
    TextKeys::Key key() const { return m_key; }
    // Appends the current key's ordinals, plus the run's base, to out, where
    // this key's list began at keyStart, leaving out a first one equal to
    // the list's last (a record split between two runs), and their places
    // to places (whose ends go along with out; a split record's places go
    // on its entry). False on a read error.
    bool appendOrdinals(std::vector<std::uint32_t> &out, std::size_t keyStart, PlaceLists &places);
    bool failed() const { return m_failed; }

private:
    bool ensure(std::size_t bytes);
    std::uint64_t readVarint();
    // Reads the next varint, buffering first; false on a read error.
    bool next(std::uint64_t &v);
    void skipOrdinals();

    const std::uint8_t *m_p = nullptr;
    const std::uint8_t *m_end = nullptr;
    int m_fd = -1;
    std::uint64_t m_fileNext = 0; // next byte of the file to buffer
    std::uint64_t m_fileEnd = 0;
    std::vector<std::uint8_t> m_buffer;
    std::uint32_t m_base = 0;
    TextKeys::Key m_bound = 0;
    TextKeys::Key m_key = 0;
    std::uint64_t m_count = 0;
    bool m_failed = false;
};
