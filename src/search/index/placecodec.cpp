/*
 * Writes and reads one key's place lists. encode reserves a zeroed skip table, then writes each
 * record's places as a head varint followed by gaps, filling in a table slot every kSkipEvery
 * records. Cursor reads the lists back bounded by its end pointer, and at() positions a cursor
 * from a table entry.
 */
#include "placecodec.h"

#include "postingcodec.h"

#include <cstring>

void PlaceCodec::encode(const PlacesView &places, std::size_t count, std::string &out)
{
    const std::size_t table = out.size();
    out.append(skipEntries(count) * sizeof(std::uint64_t), '\0');
    const std::size_t stream = out.size();
    std::uint32_t from = places.first;
    for (std::size_t i = 0; i < count; ++i) {
        // The offset is taken before record i's places are written. For 600 records, skipEntries
        // gives 2 slots, filled at records 256 and 512.
        if (i > 0 && i % kSkipEvery == 0) {
            const std::uint64_t offset = out.size() - stream;
            std::memcpy(out.data() + table + (i / kSkipEvery - 1) * sizeof offset, &offset, sizeof offset);
        }
        const std::uint32_t to = places.ends[i];
        const std::uint64_t first = places.values[from];
        Varint::append(out, (first << 1) | (to - from > 1 ? 1 : 0));
        if (to - from > 1)
            Varint::append(out, to - from - 1);
        for (std::uint32_t k = from + 1; k < to; ++k)
            Varint::append(out, places.values[k] - places.values[k - 1] - 1);
        from = to;
    }
}

bool PlaceCodec::Cursor::head(std::uint64_t &first, std::uint64_t &others)
{
    std::uint64_t value = 0;
    if (!Varint::readWithin(m_p, m_end, value) || (value >> 1) > UINT32_MAX)
        return false;
    first = value >> 1;
    others = 0;
    // Every place takes at least one byte: a count beyond the bytes left is
    // forged, and refusing it bounds what a caller reserves.
    return !(value & 1)
        || (Varint::readWithin(m_p, m_end, others) && others > 0 && others <= std::uint64_t(m_end - m_p));
}

bool PlaceCodec::Cursor::skip()
{
    std::uint64_t first = 0, others = 0;
    if (!head(first, others))
        return false;
    // Each varint is passed over by its continuation bit without being decoded.
    for (std::uint64_t i = 0; i < others; ++i) {
        while (m_p < m_end && (*m_p & 0x80))
            ++m_p;
        if (m_p == m_end)
            return false;
        ++m_p;
    }
    return true;
}

bool PlaceCodec::Cursor::at(const char *table, std::size_t entries, const char *stream, std::size_t streamBytes,
                            std::size_t block, Cursor &out)
{
    std::uint64_t offset = 0;
    if (block > entries)
        return false;
    // Block 0 starts at the stream's start and has no slot, so block b reads slot b - 1.
    if (block > 0)
        std::memcpy(&offset, table + (block - 1) * sizeof offset, sizeof offset);
    if (offset > streamBytes)
        return false;
    out = Cursor(stream + offset, streamBytes - offset);
    return true;
}
