/*
 * Answers atMost by a byte-length check first, then by subtraction in a prefix table once built,
 * and otherwise by decoding only [from, to) and stopping once past the limit; the bytes decoded
 * this way add up in m_read.
 */
#include "countedgaps.h"

#include "contentplaces.h"
#include "utf8.h"

bool CountedGaps::atMost(std::size_t from, std::size_t to, int limit)
{
    // Every character has at least one byte.
    if (to <= from || to - from <= std::size_t(limit))
        return true;
    if (m_places)
        return false;
    const std::size_t n = m_utf8.size();
    if (!m_before.empty())
        return m_before[to] - m_before[from] <= limit;
    // For 100 bytes of content, the table is built on the first question after more than 200 bytes
    // have been decoded.
    if (m_read > 2 * n) {
        m_before.assign(n + 1, 0);
        int counted = 0;
        for (std::size_t i = 0; i < n;) {
            const std::size_t start = i;
            const char32_t c = Utf8::next(m_utf8, i);
            for (std::size_t k = start; k < i; ++k)
                m_before[k] = counted;
            counted += countsBetween(c) ? 1 : 0;
        }
        m_before[n] = counted;
        return m_before[to] - m_before[from] <= limit;
    }
    int counted = 0;
    std::size_t i = from;
    while (i < to && counted <= limit)
        counted += countsBetween(Utf8::next(m_utf8, i)) ? 1 : 0;
    m_read += i - from;
    return counted <= limit;
}
