/*
 * Decides which characters count toward distances and places: ASCII digits and letters, the basic
 * ideograph block, and any character outside the punctuation, symbol, separator and other
 * categories.
 */
#include "countedcharacters.h"

#include <QChar>

bool countsBetween(char32_t c)
{
    // ORing with 0x20 maps 'A'..'Z' onto 'a'..'z', so one test covers both cases; ASCII blanks,
    // punctuation and controls fail it.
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
    // Letters, marks and numbers count; for example, a combining mark counts, just as its base
    // letter does.
    default:
        return true;
    }
}
