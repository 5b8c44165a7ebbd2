/*
 * Inserts a base element naming a folder into an HTML page held as bytes, unless the page has one
 * already. hasBaseElement scans every '<' for a case-insensitive "base" followed by a blank, '>'
 * or '/', so "<basefont" does not count. insertionPoint walks past leading blanks and comments and
 * one doctype to find where the element goes.
 */
#include "pagebase.h"

#include <QUrl>

namespace {
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Where the base element goes: past blanks, comments and one doctype at the
// page's start.
qsizetype insertionPoint(const QByteArray &page)
{
    qsizetype at = 0;
    for (;;) {
        while (at < page.size() && isBlank(page[at]))
            ++at;
        if (page.mid(at, 4) == "<!--") {
            const qsizetype end = page.indexOf("-->", at + 4);
            // An unclosed comment, like a doctype without '>', puts the element at the very start.
            if (end < 0)
                return 0;
            at = end + 3;
            continue;
        }
        if (page.mid(at, 9).compare("<!doctype", Qt::CaseInsensitive) == 0) {
            const qsizetype end = page.indexOf('>', at);
            return end < 0 ? 0 : end + 1;
        }
        return at;
    }
}

bool hasBaseElement(const QByteArray &page)
{
    for (qsizetype at = page.indexOf('<'); at >= 0; at = page.indexOf('<', at + 1)) {
        if (page.mid(at + 1, 4).compare("base", Qt::CaseInsensitive) == 0 && at + 5 < page.size()
            && (isBlank(page[at + 5]) || page[at + 5] == '>' || page[at + 5] == '/'))
            return true;
    }
    return false;
}
}

QByteArray withBaseFolder(const QByteArray &page, const QString &folder)
{
    if (hasBaseElement(page))
        return page;
    QString withSlash = folder;
    if (!withSlash.endsWith(QLatin1Char('/')))
        withSlash += QLatin1Char('/');
    QByteArray url = QUrl::fromLocalFile(withSlash).toEncoded(QUrl::FullyEncoded);
    // A quote or angle bracket would end the attribute or the tag, so each is percent-encoded
    // here.
    url.replace('"', "%22").replace('<', "%3C").replace('>', "%3E");
    const QByteArray element = "<base href=\"" + url + "\">";
    QByteArray out = page;
    out.insert(insertionPoint(page), element);
    return out;
}
