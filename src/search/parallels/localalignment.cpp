/*
 * Computes the best-scoring local alignment of a passage against a slice of text with affine gaps
 * (Smith–Waterman with Gotoh's three states), filling only the cells inside a band of diagonals.
 * alignBanded keeps two rows of the match and vertical-gap scores and one row of the
 * horizontal-gap score, stores one trace byte per band cell, then walks back from the best cell to
 * a fresh start. The Alignment helpers then score the steps it returns.
 */
#include "localalignment.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// A quarter of INT_MIN leaves room to add gap scores without wrapping, while staying below every
// reachable score.
constexpr int kNone = INT_MIN / 4; // a gap state no path reaches

// Where a cell's best score came from, for the way back.
enum Trace : std::uint8_t {
    // The low two bits (HMask) record which state the cell's best score came from; bits 4 and 8
    // record whether its horizontal or vertical gap extended rather than opened.
    FromStart = 0,
    FromDiagonal = 1,
    FromInsertion = 2, // the horizontal gap state: a text character more
    FromDeletion = 3,  // the vertical gap state: a passage character less
    HMask = 3,
    InsertionExtends = 4,
    DeletionExtends = 8,
};
}

int Alignment::alikeColumns() const
{
    return int(std::count_if(steps.begin(), steps.end(), [](const AlignStep &s) {
        return s.op == AlignOp::Equal || s.op == AlignOp::VariantEqual;
    }));
}

int Alignment::identity() const
{
    // Integer percentage, truncated: 9 alike steps out of 12 gives 75; the 64-bit product cannot
    // overflow.
    return steps.empty() ? 0 : int(100LL * alikeColumns() / qsizetype(steps.size()));
}

Alignment alignBanded(const PassageCharacters &passage, const std::u32string &text, int textFrom, int textTo,
                      int diagonalLow, int diagonalHigh, const AlignmentScores &scores)
{
    Alignment best;
    textFrom = std::max(textFrom, 0);
    textTo = std::min(textTo, int(text.size()));
    const int m = passage.size();
    const int width = textTo - textFrom;
    if (m == 0 || width <= 0 || diagonalLow > diagonalHigh)
        return best;
    // Column c (1..width) is text character textFrom + c - 1; row i (1..m)
    // is passage character i - 1; the cell's diagonal is textFrom + c - i.
    const auto columnLow = [&](int i) { return std::max(1, diagonalLow - textFrom + i); };
    const auto columnHigh = [&](int i) { return std::min(width, diagonalHigh - textFrom + i); };

    std::vector<int> prevH(std::size_t(width) + 1, 0), curH(prevH), prevF(prevH.size(), kNone), curF(prevF);
    std::vector<int> curE(prevH.size(), kNone);
    // The trace of each row's band only: rowStart[i] is its first column.
    std::vector<std::size_t> rowAt(std::size_t(m) + 2, 0);
    std::vector<int> rowStart(std::size_t(m) + 1, 0);
    for (int i = 1; i <= m; ++i) {
        rowStart[std::size_t(i)] = columnLow(i);
        rowAt[std::size_t(i) + 1] = rowAt[std::size_t(i)] + std::size_t(std::max(0, columnHigh(i) - columnLow(i) + 1));
    }
    std::vector<std::uint8_t> trace(rowAt[std::size_t(m) + 1]);

    int bestScore = 0, bestRow = 0, bestColumn = 0;
    for (int i = 1; i <= m; ++i) {
        const int low = columnLow(i), high = columnHigh(i);
        // Cells beside the band read as a fresh start with no gap open.
        for (int c = std::max(0, low - 1); c <= std::min(width, high + 1); ++c) {
            curH[std::size_t(c)] = 0;
            curE[std::size_t(c)] = kNone;
            curF[std::size_t(c)] = kNone;
        }
        std::uint8_t *row = trace.data() + rowAt[std::size_t(i)];
        for (int c = low; c <= high; ++c) {
            const std::size_t k = std::size_t(c);
            std::uint8_t t = 0;
            // Opening costs gapOpen plus one gapExtend, so a gap of length L scores gapOpen + L *
            // gapExtend; on a tie the opening is taken.
            const int openE = curH[k - 1] + scores.gapOpen + scores.gapExtend;
            const int extendE = curE[k - 1] + scores.gapExtend;
            const int e = std::max(openE, extendE);
            if (extendE > openE)
                t |= InsertionExtends;
            const int openF = prevH[k] + scores.gapOpen + scores.gapExtend;
            const int extendF = prevF[k] + scores.gapExtend;
            const int f = std::max(openF, extendF);
            if (extendF > openF)
                t |= DeletionExtends;
            // A variant match scores the same as an exact one here; the difference is kept only in
            // the steps.
            const bool alike = passage.compare(i - 1, text[std::size_t(textFrom + c - 1)]) != CharacterMatch::Different;
            const int diagonal = prevH[k - 1] + (alike ? scores.equal : scores.substitution);
            // Starting at 0 discards any negative prefix, and the cell then keeps FromStart.
            // Strict comparisons make ties prefer diagonal over insertion over deletion.
            int h = 0;
            if (diagonal > h) {
                h = diagonal;
                t = std::uint8_t((t & ~HMask) | FromDiagonal);
            }
            if (e > h) {
                h = e;
                t = std::uint8_t((t & ~HMask) | FromInsertion);
            }
            if (f > h) {
                h = f;
                t = std::uint8_t((t & ~HMask) | FromDeletion);
            }
            curH[k] = h;
            curE[k] = e;
            curF[k] = f;
            row[c - low] = t;
            // With strict >, the first cell to reach the best score, in row order, is kept.
            if (h > bestScore) {
                bestScore = h;
                bestRow = i;
                bestColumn = c;
            }
        }
        // The horizontal-gap row is not swapped, since it only reads from the left within the
        // current row.
        std::swap(prevH, curH);
        std::swap(prevF, curF);
    }
    if (bestScore <= 0)
        return best;

    // The way back, from the best cell to a fresh start.
    const auto traceAt = [&](int i, int c) {
        return trace[rowAt[std::size_t(i)] + std::size_t(c - rowStart[std::size_t(i)])];
    };
    int i = bestRow, c = bestColumn;
    // state names the matrix the walk is in: the match state (FromDiagonal) or one of the two gap
    // states.
    int state = FromDiagonal; // the H state of the best cell
    std::vector<AlignStep> steps;
    while (i > 0 && c > 0) {
        const std::uint8_t t = traceAt(i, c);
        if (state == FromInsertion) {
            steps.push_back({AlignOp::Insertion, 0, text[std::size_t(textFrom + c - 1)]});
            // The extension bit tells whether this gap cell came from the gap one column left or
            // from the match state there.
            state = (t & InsertionExtends) ? FromInsertion : FromDiagonal;
            --c;
            continue;
        }
        if (state == FromDeletion) {
            steps.push_back({AlignOp::Deletion, passage.at(i - 1), 0});
            state = (t & DeletionExtends) ? FromDeletion : FromDiagonal;
            --i;
            continue;
        }
        const int from = t & HMask;
        if (from == FromStart)
            break;
        // A gap that ended at this cell switches state without moving.
        if (from != FromDiagonal) {
            state = from;
            continue;
        }
        const char32_t found = text[std::size_t(textFrom + c - 1)];
        const CharacterMatch match = passage.compare(i - 1, found);
        steps.push_back({match == CharacterMatch::Equal          ? AlignOp::Equal
                         : match == CharacterMatch::VariantEqual ? AlignOp::VariantEqual
                                                                 : AlignOp::Substitution,
                         passage.at(i - 1), found});
        --i;
        --c;
    }
    std::reverse(steps.begin(), steps.end());
    best.score = bestScore;
    // When the walk stops at row i and column c, the alignment starts at passage character i and
    // text character textFrom + c. For example, a best cell at row 5, column 7 with textFrom 10,
    // stopping at (2, 4), spans passage [2, 5) and text [14, 17).
    best.passageBegin = i;
    best.passageEnd = bestRow;
    best.textBegin = textFrom + c;
    best.textEnd = textFrom + bestColumn;
    best.steps = std::move(steps);
    return best;
}
