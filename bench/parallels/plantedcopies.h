#pragma once

#include <QRandomGenerator>
#include <QString>

#include <cstdint>
#include <vector>

class VariantTable;

// How a planted copy differs from its passage.
enum class CopyEdit { Substitutions, Deletion, Insertion, Punctuation, Variants };

// A passage taken from the corpus and its edited copy planted into another
// record at a code point offset.
struct PlantedCopy {
    QString passage;       // as it stands in its own record, punctuation included
    std::int64_t sourceRow = 0;
    CopyEdit edit = CopyEdit::Substitutions;
    QString copy;          // the edited text planted
    std::int64_t targetRow = 0;
    int at = 0;            // code points of the target's content before the copy
};

// Edits passage as edit says: 80 to 90 % of its counted characters left
// alike. Substitutions take characters of pool that the passage lacks;
// Variants replaces up to three characters by another form the table
// folds with it (and is alike only with variants folded).
QString editedCopy(const QString &passage, CopyEdit edit, const VariantTable &variants, const QString &pool,
                   QRandomGenerator &random);

// A stretch of text with counted characters of content from a random place
// (whole characters; empty when the content has fewer).
QString passageOf(const QString &content, int counted, QRandomGenerator &random);

const char *editName(CopyEdit edit);
