#include "placecodec.h"

#include "postingcodec.h"

void PlaceCodec::encode(const PlacesView &places, std::size_t count, std::string &out)
{
    std::uint32_t from = places.first;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t to = places.ends[i];
        Varint::append(out, to - from);
        std::uint32_t last = 0;
        for (std::uint32_t k = from; k < to; ++k) {
            Varint::append(out, places.values[k] - last);
            last = places.values[k];
        }
        from = to;
    }
}

bool PlaceCodec::Cursor::count(std::uint64_t &n)
{
    // Every place takes at least one byte: a count beyond the bytes left is
    // forged, and refusing it bounds what a caller reserves.
    return Varint::readWithin(m_p, m_end, n) && n > 0 && n <= std::uint64_t(m_end - m_p);
}

bool PlaceCodec::Cursor::skip()
{
    std::uint64_t n = 0;
    if (!count(n))
        return false;
    for (std::uint64_t i = 0; i < n; ++i) {
        while (m_p < m_end && (*m_p & 0x80))
            ++m_p;
        if (m_p == m_end)
            return false;
        ++m_p;
    }
    return true;
}
