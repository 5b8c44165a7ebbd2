#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include "pagemark.h"
#include "termsets.h"

#include <QList>

#include <vector>

// The mark-up wrapped around every term occurrence.
inline constexpr QByteArrayView OpenMark("<font color=red>");
inline constexpr QByteArrayView CloseMark("</font>");

// True when the term holds a wildcard of the search's like rules ("%",
// "_" or a "[" set): it then stands for what it matched, not for its text.
bool hasWildcards(const QString &term);

// Marks the search terms in a record page (code page 950 bytes).
// Takes the page bytes and the terms in Unicode; returns the page bytes with
// OpenMark and CloseMark inserted around each occurrence, and nothing else
// changed: removing the inserted marks gives back page byte for byte.
// The terms are applied one after another, each to the result of the earlier
// ones: left to right, non-overlapping, exact and case-sensitive on decoded
// characters. An empty term changes nothing; a term given twice is wrapped
// twice; a term found inside an earlier term's occurrence is wrapped again
// inside it. Terms match only the page's text: never inside or across a tag,
// a comment, a character reference, the content of script, style, title or
// textarea, or an inserted mark (which is a tag).
// A term with wildcards (hasWildcards) marks what it matches by the search's
// like rules within one stretch of text between two pieces of markup
// (LikeSpanFinder: "%" any run, "_" one character, sets, letters caseless),
// left to right, non-overlapping, the shortest match from each beginning;
// a term the like rules cannot read marks nothing.
QByteArray markPage(QByteArrayView page, const QStringList &terms);

// The same marking, also filling marks (when given) with every inserted
// mark in document order; the bytes returned are those of the call above.
QByteArray markPage(QByteArrayView page, const QStringList &terms, QList<PageMark> *marks);

// The same marking for terms whose characters are sets: a position matches
// any member of its set, so every printed combination is marked (the page
// prints 黃耆, the term {黄,黃}{耆} marks it). The rules above hold alike.
// A term with no positions changes nothing. Where wildcardTerms (when not
// empty) holds a non-empty text at a term's index, that term is marked by
// the like rules as above instead (a wildcard term of a variant search, its
// characters already turned into "[...]" sets).
QByteArray markPage(QByteArrayView page, const QList<TermSets> &terms, QList<PageMark> *marks = nullptr,
                    const QStringList &wildcardTerms = {});

// A stretch of the page's text to mark for term (its index in the caller's
// term list): units [begin, end) of PageText(page), where every text
// character is one unit and each piece of markup (a tag, a comment, a
// character reference, raw-text content) one unit of value PageText::Markup.
struct TermSpan {
    qsizetype begin = 0;
    qsizetype end = 0;
    int term = 0;
};

// Marks given spans of the page's text, for callers that found the
// occurrences themselves (what a wildcard term matched; only the occurrences
// that take part in a query). Terms are applied in ascending order, each
// term's spans in the order given (by beginning), with the rules of the term
// marking above: a span is skipped when it is empty, out of the page, holds
// markup, begins before the end of the term's previous mark, or would cross
// an earlier term's mark (it may lie inside one or around one). The bytes
// returned keep every page byte; marks, when given, receives every mark.
QByteArray markPageSpans(QByteArrayView page, const std::vector<TermSpan> &spans, QList<PageMark> *marks = nullptr);
