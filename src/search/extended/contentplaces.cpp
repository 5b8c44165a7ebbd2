#include "contentplaces.h"

#include "utf8rules.h"

#include <QChar>

bool countsBetween(char32_t c)
{
    // The ideographs of the basic block are letters (Lo): the common case,
    // answered without the table.
    if (c >= 0x4E00 && c <= 0x9FEF)
        return true;
    switch (QChar::category(c)) {
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return false;
    default:
        return true;
    }
}

std::vector<ContentPlace> contentPlaces(std::string_view utf8, const std::vector<std::size_t> &sortedOffsets)
{
    std::vector<ContentPlace> places;
    places.reserve(sortedOffsets.size());
    const auto *p = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t n = utf8.size();
    ContentPlace here;
    std::size_t i = 0;
    for (const std::size_t offset : sortedOffsets) {
        while (i < offset && i < n) {
            const unsigned char b = p[i];
            ++here.codePoint;
            if (b < 0x80) {
                here.counted += (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z') ? 1 : 0;
                ++i;
                continue;
            }
            // The decoding rule of the like matcher (utf8offsets.cpp).
            const int len = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
            char32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
            bool valid = len > 0 && i + std::size_t(len) <= n;
            for (int k = 1; valid && k < len; ++k) {
                valid = (p[i + k] & 0xC0) == 0x80;
                c = (c << 6) | (p[i + k] & 0x3F);
            }
            if (!valid || !Utf8::wellFormed(c, len)) {
                ++i; // U+FFFD, a symbol: not counted
                continue;
            }
            here.counted += countsBetween(c) ? 1 : 0;
            i += std::size_t(len);
        }
        places.push_back(here);
    }
    return places;
}
