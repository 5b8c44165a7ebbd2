#pragma once

#include "postingsink.h"

#include <cstddef>
#include <cstdint>
#include <string>

// How the places of a placed key are stored after its postings: for each
// of its records in ordinal order, the first place p as the varint
// 2p + (more than one place), and when there are more, the varint count of
// the others and the varint gaps to each less one. Most records hold a pair
// once: one varint.
//
// A list of more than kSkipEvery records begins with a skip table: for the
// records kSkipEvery, 2 kSkipEvery, ..., the offset of their places from the
// table's end, 8 bytes each (in the machine's byte order, as the rest of
// the index). A search that needs the places of a few records of a long
// list then passes over at most kSkipEvery - 1 records for each.
namespace PlaceCodec {

inline constexpr std::size_t kSkipEvery = 256;
// The skip table's entries for a list of count records.
inline constexpr std::size_t skipEntries(std::size_t count)
{
    return count > 0 ? (count - 1) / kSkipEvery : 0;
}

// Appends the skip table and the places of count ordinals.
void encode(const PlacesView &places, std::size_t count, std::string &out);

// Reads the place lists of one key, record after record, from bytes that
// may be forged: every read is bounded and a list that overruns the bytes,
// is empty, or does not ascend is a failure.
class Cursor {
public:
    Cursor(const char *bytes, std::size_t size)
        : m_p(reinterpret_cast<const std::uint8_t *>(bytes)), m_end(m_p + size)
    {
    }
    // Appends the next record's places to out; false when they are damaged.
    template <typename Out>
    bool read(Out &out);
    // Passes over the next record's places; false when they are damaged.
    bool skip();
    // True when every byte was read.
    bool atEnd() const { return m_p == m_end; }
    // A cursor before the places of record block * kSkipEvery of a list
    // whose places (after the table) are stream and whose skip table is
    // table (entries of them); false when the table points outside.
    static bool at(const char *table, std::size_t entries, const char *stream, std::size_t streamBytes,
                   std::size_t block, Cursor &out);

private:
    // Reads a record's first place and the count of the others.
    bool head(std::uint64_t &first, std::uint64_t &others);
    const std::uint8_t *m_p;
    const std::uint8_t *m_end;
};
}

#include "postingcodec.h"

template <typename Out>
bool PlaceCodec::Cursor::read(Out &out)
{
    std::uint64_t at = 0, others = 0;
    if (!head(at, others))
        return false;
    out.push_back(std::uint32_t(at));
    for (std::uint64_t i = 0; i < others; ++i) {
        std::uint64_t gap = 0;
        if (!Varint::readWithin(m_p, m_end, gap) || gap >= UINT32_MAX - at)
            return false;
        at += gap + 1;
        out.push_back(std::uint32_t(at));
    }
    return true;
}
