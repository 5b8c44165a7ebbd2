/*
 * Finds where a parallel's text stands on a raw record page and turns that place into spans for
 * markPageSpans. The page's units are reduced to counted characters, each remembering the unit
 * range it came from. The wanted text is searched for among them, and the hit is mapped back to
 * units and cut at markup.
 */
#include "parallelpagemarking.h"

#include "countedtext.h"
#include "highlightedpagewriter.h"
#include "pagemarker.h"
#include "pagetext.h"

#include <string>
#include <vector>

QByteArray markPageParallel(QByteArrayView page, const QString &foundText, int sameBefore, QList<PageMark> *marks)
{
    const std::u32string wanted = countedText(foundText).chars;
    const PageText text(page);
    // The page's counted characters, each with the unit it stands at (a
    // surrogate pair is one character of two units; markup and unmapped
    // bytes are lone surrogates, which do not count).
    QString units;
    units.reserve(text.size());
    for (qsizetype u = 0; u < text.size(); ++u)
        units.append(QChar(text.value(u)));
    std::u32string counted;
    std::vector<qsizetype> unitOf, unitEnd;
    for (qsizetype u = 0; u < units.size();) {
        const qsizetype from = u;
        char32_t c = units.at(u).unicode();
        if (QChar::isHighSurrogate(char16_t(c)) && u + 1 < units.size() && units.at(u + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(units.at(u), units.at(u + 1));
            ++u;
        }
        ++u;
        // A character counts only when countedText keeps exactly one character of it. Punctuation,
        // blanks and the lone surrogates of markup give none and are passed over.
        const CountedText one = countedText(QString::fromUcs4(&c, 1));
        if (one.size() == 1) {
            counted.push_back(one.chars.front());
            unitOf.push_back(from);
            unitEnd.push_back(u);
        }
    }
    std::vector<TermSpan> spans;
    if (!wanted.empty()) {
        std::size_t at = std::u32string::npos, found = counted.find(wanted);
        // Steps through the matches up to the (sameBefore + 1)-th; with fewer matches, at keeps
        // the last one, and with none it stays npos. For example, sameBefore 2 with two matches
        // marks the second match.
        for (int k = 0; found != std::u32string::npos; ++k) {
            at = found;
            if (k == sameBefore)
                break;
            found = counted.find(wanted, found + 1);
        }
        if (at != std::u32string::npos) {
            // One span per run of text between pieces of markup.
            const qsizetype begin = unitOf[at], end = unitEnd[at + wanted.size() - 1];
            qsizetype pieceBegin = begin;
            for (qsizetype u = begin; u <= end; ++u) {
                // Markup units inside the stretch split it, while uncounted text units between
                // matched characters stay inside a span.
                if (u == end || text.value(u) == PageText::Markup) {
                    if (u > pieceBegin)
                        spans.push_back(TermSpan{pieceBegin, u, 0});
                    pieceBegin = u + 1;
                }
            }
        }
    }
    return markPageSpans(page, spans, marks);
}

HighlightReport writeParallelPageReport(const QString &programFolder, const QString &tempPagePath,
                                        const QString &pagePath, const QString &foundText, int sameBefore)
{
    return writeHighlightedPageReport(programFolder, tempPagePath, pagePath, QStringList{foundText},
                                      [&](QByteArrayView page, QList<PageMark> *marks) {
                                          return markPageParallel(page, foundText, sameBefore, marks);
                                      });
}
