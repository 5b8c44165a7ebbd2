/*
 * Quotes the trimmed selection in corner brackets followed by the trimmed title, or returns empty
 * for a blank selection.
 */
#include "citation.h"

QString citeWithSource(const QString &selection, const QString &title)
{
    const QString quoted = selection.trimmed();
    if (quoted.isEmpty())
        return QString();
    return QStringLiteral(u"「") + quoted + QStringLiteral(u"」（《") + title.trimmed() + QStringLiteral(u"》）");
}
