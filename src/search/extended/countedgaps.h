#pragma once

#include <string_view>
#include <vector>

// Tells whether few enough counted characters (contentplaces.h) lie
// between two places of UTF-8 content, reading only that stretch and
// stopping once the limit is passed: a NEAR of a few characters reads a few
// characters per occurrence, not the whole record. Once the stretches read
// add up to twice the content, the content is counted once whole and every
// later question is a subtraction, so no content costs more than a few
// passes.
class CountedGaps {
public:
    explicit CountedGaps(std::string_view utf8) : m_utf8(utf8) {}
    // For places that already count characters (a term index's places of
    // counted pairs): the counted characters between are the difference.
    static CountedGaps ofPlaces()
    {
        CountedGaps gaps({});
        gaps.m_places = true;
        return gaps;
    }

    // Whether at most limit counted characters lie in bytes [from, to)
    // (both at the start of a character or at the end of the content).
    bool atMost(std::size_t from, std::size_t to, int limit);

private:
    std::string_view m_utf8;
    std::size_t m_read = 0;
    std::vector<int> m_before; // counted characters before each byte, once made
    bool m_places = false;
};
