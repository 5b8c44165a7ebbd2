#include "extendedqueryreport.h"

#include <QList>

namespace {
// Columns a terminal gives the character: two for the wide East Asian
// blocks (CJK, Hangul, full-width forms), one otherwise.
int columns(char32_t c)
{
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}
}

QString extendedQueryErrorReport(const QString &trimmedQuery, const ExtendedQueryError &error)
{
    int width = 0;
    for (const uint c : QStringView(trimmedQuery).left(error.position).toUcs4())
        width += columns(c);
    return error.message + QLatin1Char('\n') + trimmedQuery + QLatin1Char('\n') + QString(width, QLatin1Char(' '))
        + QLatin1String("^\n");
}
