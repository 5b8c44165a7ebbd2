/*
 * Encodes a page's UTF-16 text units into one UTF-8 string and records the byte where each unit
 * begins, plus one entry for the end. It also cuts the text into runs at markup units. bytes()
 * slices a run out of that string, and unitAt() maps a byte offset back to a unit by binary search
 * over the recorded offsets.
 */
#include "pagetextutf8.h"

#include "big5table.h"

#include <algorithm>

PageTextUtf8::PageTextUtf8(const PageText &text)
{
    // One entry per unit and one for the end, so m_byteOf[run.second] can always be read.
    m_byteOf.assign(size_t(text.size()) + 1, 0);
    const char16_t *values = text.values();
    qsizetype runStart = -1;
    // The extra pass at unit == size closes a run that reaches the end of the text.
    for (qsizetype unit = 0; unit <= text.size(); ++unit) {
        m_byteOf[size_t(unit)] = std::uint32_t(m_utf8.size());
        const bool isText = unit < text.size() && values[unit] != PageText::Markup;
        if (!isText) {
            if (runStart >= 0)
                m_runs.emplace_back(runStart, unit);
            runStart = -1;
            continue;
        }
        if (runStart < 0)
            runStart = unit;
        // Example: units 'a', 'b', markup, 'c' give the bytes "abc", offsets 0,1,2,2,3 and the
        // runs [0,2) and [3,4).
        append(values[unit] == Big5Table::Unmapped ? char16_t(0xFFFD) : values[unit]);
    }
}

std::string_view PageTextUtf8::bytes(const Run &run) const
{
    const std::uint32_t begin = m_byteOf[size_t(run.first)];
    return std::string_view(m_utf8.data() + begin, m_byteOf[size_t(run.second)] - begin);
}

qsizetype PageTextUtf8::unitAt(const Run &run, std::size_t offset) const
{
    // Every text unit takes at least one byte, so the offsets of a run rise.
    const auto first = m_byteOf.begin() + run.first;
    const std::uint32_t byte = m_byteOf[size_t(run.first)] + std::uint32_t(offset);
    // lower_bound takes the first unit whose offset is not below the byte. An offset inside a
    // multi-byte character therefore lands on the next unit.
    return run.first + (std::lower_bound(first, m_byteOf.begin() + run.second, byte) - first);
}

void PageTextUtf8::append(char16_t c)
{
    // Code page 950 decodes to the Basic Multilingual Plane only.
    if (c < 0x80) {
        m_utf8.push_back(char(c));
    } else if (c < 0x800) {
        // Example: U+00E9 gives 0xC0|3 = C3, then 0x80|0x29 = A9.
        m_utf8.push_back(char(0xC0 | (c >> 6)));
        m_utf8.push_back(char(0x80 | (c & 0x3F)));
    } else {
        m_utf8.push_back(char(0xE0 | (c >> 12)));
        m_utf8.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        m_utf8.push_back(char(0x80 | (c & 0x3F)));
    }
}
