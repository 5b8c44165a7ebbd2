#pragma once

#include "highlightreport.h"
#include "pagemark.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

class ExtendedMatcher;

// Marks in a record page (code page 950 bytes) the occurrences that take
// part in an extended query's match, judged on the page's own text
// (PageText: a piece of markup is one unit that no term matches and that
// does not count as a character between). When the query holds there, each
// taking occurrence is marked as its term's (ExtendedMatcher::terms()) by
// the rules of markPageSpans; a page on which it does not hold is returned
// as it is, with no mark.
QByteArray markPageExtended(QByteArrayView page, const ExtendedMatcher &matcher, QList<PageMark> *marks = nullptr);

// The highlighted page of a record listed by an extended query: the steps of
// writeHighlightedPageReport, the page marked by markPageExtended and its
// marks counted in the query's terms.
HighlightReport writeExtendedPageReport(const QString &programFolder, const QString &tempPagePath,
                                        const QString &pagePath, const ExtendedMatcher &matcher);
