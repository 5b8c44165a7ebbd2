#include "placecodec.h"

#include "postingcodec.h"

void PlaceCodec::encode(const PlacesView &places, std::size_t count, std::string &out)
{
    std::uint32_t from = places.first;
    for (std::size_t i = 0; i < count; ++i) {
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
    for (std::uint64_t i = 0; i < others; ++i) {
        while (m_p < m_end && (*m_p & 0x80))
            ++m_p;
        if (m_p == m_end)
            return false;
        ++m_p;
    }
    return true;
}
