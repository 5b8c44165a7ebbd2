#pragma once

#include "postingsink.h"

#include <cstddef>
#include <cstdint>
#include <string>

// How the places of a placed key are stored after its postings: for each
// of its records in ordinal order, the varint count of places, the first
// place, then the varint gaps to the next.
namespace PlaceCodec {

// Appends the places of count ordinals.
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

private:
    bool count(std::uint64_t &n);
    const std::uint8_t *m_p;
    const std::uint8_t *m_end;
};
}

#include "postingcodec.h"

template <typename Out>
bool PlaceCodec::Cursor::read(Out &out)
{
    std::uint64_t n = 0;
    if (!count(n))
        return false;
    std::uint64_t at = 0;
    for (std::uint64_t i = 0; i < n; ++i) {
        std::uint64_t gap = 0;
        if (!Varint::readWithin(m_p, m_end, gap) || (i > 0 && gap == 0) || gap > UINT32_MAX - at)
            return false;
        at += gap;
        out.push_back(std::uint32_t(at));
    }
    return true;
}
