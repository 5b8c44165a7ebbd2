#pragma once

#include "localalignment.h"

#include <QString>

// The two lines of an alignment as the parallels window shows them: the
// passage above, the found text below, one column per step. The same
// characters plain; variant-equal ones in their own colour; a substitution
// in red on both lines; an insertion (a character the found text adds) in
// green on the lower line with a blank above; a deletion (a passage
// character the found text lacks) struck through in orange on the upper
// line with a blank below. HTML for a rich-text cell; every character is
// escaped.
QString alignmentHtml(const Alignment &alignment);

// The same two lines as plain text (exports, the clipboard): gaps as
// full-width blanks, the lines joined by a line break.
QString alignmentPlain(const Alignment &alignment);
