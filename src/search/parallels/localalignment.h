#pragma once

#include "passagecharacters.h"

#include <string>
#include <vector>

// What one column of an alignment of a passage with found text is.
enum class AlignOp {
    Equal,        // the same character
    VariantEqual, // a form the variant table folds together: not a difference
    Substitution, // another character in its place
    Insertion,    // a character the found text has and the passage lacks
    Deletion,     // a passage character the found text lacks
};

struct AlignStep {
    AlignOp op = AlignOp::Equal;
    char32_t passage = 0; // 0 for an insertion
    char32_t found = 0;   // 0 for a deletion
};

// The scores of the local alignment: an equal (or variant-equal) character
// +2, a substitution -1, a gap of k characters -(1 + k) (opening -1 more
// than extending), so that a two-character note inserted costs 3 where two
// substitutions would cost 2 and lose two equal pairs.
struct AlignmentScores {
    int equal = 2;
    int substitution = -1;
    int gapOpen = -1;
    int gapExtend = -1;
};

// The best local alignment of a passage with a stretch of counted text.
struct Alignment {
    int score = 0;
    int passageBegin = 0, passageEnd = 0; // counted characters of the passage, [begin, end)
    int textBegin = 0, textEnd = 0;       // counted characters of the text, [begin, end)
    std::vector<AlignStep> steps;         // in order, from passageBegin/textBegin

    bool empty() const { return steps.empty(); }
    // Columns that are not differences: equal, and variant-equal.
    int alikeColumns() const;
    // alikeColumns as a whole percentage of all columns (rounded down, so
    // that 100 means every column alike).
    int identity() const;
};

// Smith–Waterman with affine gaps (Gotoh), banded: only the cells whose
// diagonal (text index - passage index, in the text's counted characters)
// lies in [diagonalLow, diagonalHigh] are computed, over text characters
// [textFrom, textTo). The passage's characters compare by their forms
// (PassageCharacters::compare). An empty alignment (score 0) when nothing
// in the band scores above zero.
Alignment alignBanded(const PassageCharacters &passage, const std::u32string &text, int textFrom, int textTo,
                      int diagonalLow, int diagonalHigh, const AlignmentScores &scores = {});
