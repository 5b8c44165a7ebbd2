#include "countedgaps.h"

#include "contentplaces.h"
#include "utf8character.h"

bool CountedGaps::atMost(std::size_t from, std::size_t to, int limit)
{
    // Every character has at least one byte.
    if (to <= from || to - from <= std::size_t(limit))
        return true;
    const auto *p = reinterpret_cast<const unsigned char *>(m_utf8.data());
    const std::size_t n = m_utf8.size();
    if (!m_before.empty())
        return m_before[to] - m_before[from] <= limit;
    if (m_read > 2 * n) {
        m_before.assign(n + 1, 0);
        int counted = 0;
        for (std::size_t i = 0; i < n;) {
            char32_t c = 0;
            const int len = decodeCharacter(p, i, n, c);
            for (int k = 0; k < len; ++k)
                m_before[i + std::size_t(k)] = counted;
            counted += countsBetween(c) ? 1 : 0;
            i += std::size_t(len);
        }
        m_before[n] = counted;
        return m_before[to] - m_before[from] <= limit;
    }
    int counted = 0;
    std::size_t i = from;
    while (i < to && counted <= limit) {
        char32_t c = 0;
        i += std::size_t(decodeCharacter(p, i, n, c));
        counted += countsBetween(c) ? 1 : 0;
    }
    m_read += i - from;
    return counted <= limit;
}
