#include "contentplaces.h"

#include "utf8.h"

#include <QChar>

bool countsBetween(char32_t c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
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
    const std::size_t n = utf8.size();
    ContentPlace here;
    std::size_t i = 0;
    for (const std::size_t offset : sortedOffsets) {
        while (i < offset && i < n) {
            const char32_t c = Utf8::next(utf8, i);
            ++here.codePoint;
            here.counted += countsBetween(c) ? 1 : 0;
        }
        places.push_back(here);
    }
    return places;
}
