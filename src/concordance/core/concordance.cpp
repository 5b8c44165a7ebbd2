#include "concordance.h"

#include <algorithm>
#include <limits>

namespace {

// The units of up to count characters before the end of text (a pair
// counts once and is never split).
qsizetype unitsBefore(QStringView text, int count)
{
    qsizetype at = text.size();
    for (int n = 0; n < count && at > 0; ++n) {
        --at;
        if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
            --at;
    }
    return text.size() - at;
}

// The units of up to count characters from the start of text.
qsizetype unitsAfter(QStringView text, int count)
{
    qsizetype at = 0;
    for (int n = 0; n < count && at < text.size(); ++n)
        at += at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate() ? 2 : 1;
    return at;
}
}

Concordance::Line::Line(std::uint32_t record, std::uint32_t occurrence, QStringView held, qsizetype hitBegin,
                        qsizetype hitEnd, int width)
    : record(record), occurrence(occurrence), m_hit(held.data() + hitBegin), m_hitSize(std::uint32_t(hitEnd - hitBegin)),
      m_leftHeld(std::uint32_t(hitBegin)), m_rightHeld(std::uint32_t(held.size() - hitEnd))
{
    setWidth(width);
}

void Concordance::Line::setWidth(int width)
{
    // At most kMaxWidth characters of two units each: the shown sizes fit
    // in 16 bits.
    static_assert(2 * kMaxWidth <= std::numeric_limits<std::uint16_t>::max());
    width = std::clamp(width, 0, kMaxWidth);
    m_left = std::uint16_t(unitsBefore(QStringView(m_hit - m_leftHeld, m_leftHeld), width));
    m_right = std::uint16_t(unitsAfter(QStringView(m_hit + m_hitSize, m_rightHeld), width));
}
