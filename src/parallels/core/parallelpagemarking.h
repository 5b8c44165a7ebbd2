#pragma once

#include "highlightreport.h"
#include "pagemark.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// Marks on a record page (code page 950 bytes) the stretch of text where a
// parallel was found in the record's content: the (sameBefore + 1)-th place
// where the page's counted characters (punctuation, symbols, blanks and
// markup passed over) are those of foundText, or the last such place when
// the page has fewer. The stretch is marked in one piece per run of text
// between two pieces of markup, each as term 0. A page without it is
// returned as it is, with no mark.
QByteArray markPageParallel(QByteArrayView page, const QString &foundText, int sameBefore,
                            QList<PageMark> *marks = nullptr);

// The highlighted page of a parallel's record: the steps of
// writeHighlightedPageReport, the page marked by markPageParallel, its
// marks counted in the one term foundText.
HighlightReport writeParallelPageReport(const QString &programFolder, const QString &tempPagePath,
                                        const QString &pagePath, const QString &foundText, int sameBefore);
