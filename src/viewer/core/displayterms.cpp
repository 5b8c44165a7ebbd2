/*
 * Picks the terms text the record display shows from the last search mode. For most modes it is
 * the trimmed query. For the two prefixed modes it is the trimmed query after its one-character
 * prefix, capped at 100 UTF-16 units.
 */
#include "displayterms.h"

bool usesSecondBranch(std::optional<SearchMode> lastMode)
{
    return lastMode == SearchMode::AllTermsWithMinus || lastMode == SearchMode::AnyTerm;
}

QString firstBranchTerms(const QString &queryText)
{
    return trimBlanks(queryText);
}

QString secondBranchTerms(const QString &queryText)
{
    const QString trimmed = trimBlanks(queryText);
    constexpr qsizetype Limit = 100;
    // Index 1 skips the prefix. A trimmed text of zero or one unit gives end no greater than 1, so
    // the result is empty.
    qsizetype begin = 1;
    qsizetype end = qMin(trimmed.size(), begin + Limit);
    if (begin >= end)
        return QString();
    if (trimmed.at(begin).isLowSurrogate())
        ++begin;
    if (end > begin && trimmed.at(end - 1).isHighSurrogate())
        --end;
    return trimmed.mid(begin, end - begin);
}

QString displayTerms(std::optional<SearchMode> lastMode, const QString &queryText)
{
    return usesSecondBranch(lastMode) ? secondBranchTerms(queryText) : firstBranchTerms(queryText);
}

QString ctCaption(qint32 row)
{
    return QStringLiteral("第") + QString::number(row) + QStringLiteral("筆");
}
