#include "extendedpagemarking.h"

#include "extendedmatcher.h"
#include "highlightedpagewriter.h"
#include "pagemarker.h"
#include "pagetext.h"

#include <QString>

#include <vector>

QByteArray markPageExtended(QByteArrayView page, const ExtendedMatcher &matcher, QList<PageMark> *marks)
{
    const PageText text(page);
    // The units as text for the matcher. A unit that is no character of its
    // own (markup, an unmapped byte: lone surrogates) reads as U+FFFD, one
    // code point, as the matcher reads a byte it cannot decode; a surrogate
    // pair is one code point of two units.
    QString units(text.size(), Qt::Uninitialized);
    std::vector<qsizetype> unitOf; // the unit each code point begins at, and the end
    unitOf.reserve(std::size_t(text.size()) + 1);
    for (qsizetype u = 0; u < text.size(); ++u) {
        const char16_t v = text.value(u);
        const bool pairStart = QChar::isHighSurrogate(v) && u + 1 < text.size() && QChar::isLowSurrogate(text.value(u + 1));
        unitOf.push_back(u);
        if (pairStart) {
            units[u] = QChar(v);
            units[u + 1] = QChar(text.value(u + 1));
            ++u;
            continue;
        }
        units[u] = QChar::isSurrogate(v) ? QChar(QChar::ReplacementCharacter) : QChar(v);
    }
    unitOf.push_back(text.size());
    const ExtendedMatch match = matcher.evaluate(units);
    std::vector<TermSpan> spans;
    if (match.matches)
        for (std::size_t i = 0; i < match.spans.size(); ++i)
            spans.push_back(TermSpan{unitOf[std::size_t(match.spans[i].begin)], unitOf[std::size_t(match.spans[i].end)],
                                     match.terms[i]});
    return markPageSpans(page, spans, marks);
}

HighlightReport writeExtendedPageReport(const QString &programFolder, const QString &tempPagePath,
                                        const QString &pagePath, const ExtendedMatcher &matcher)
{
    return writeHighlightedPageReport(programFolder, tempPagePath, pagePath, matcher.terms(),
                                      [&matcher](QByteArrayView page, QList<PageMark> *marks) {
                                          return markPageExtended(page, matcher, marks);
                                      });
}
