#pragma once

#include "localalignment.h"

#include <QString>

#include <cstdint>

// One place of the collection where the passage stands, alike enough.
struct Parallel {
    std::int64_t rowid = 0;
    QString subject;
    QString htm;
    int resultRow = 0; // its record's place among the records read, in the list's order (ties by it)
    // The found span in the record's content, in code points: from its
    // first aligned counted character to its last.
    int start = 0;
    int length = 0;
    QString text;      // content[start, start + length), as it stands
    int identity = 0;  // percentage of alignment columns alike
    int score = 0;     // the alignment score
    bool exact = false; // the whole passage, every counted character the same
    // How many times the span's counted characters stand in the content
    // before it (a page shows the record's text: its occurrence there).
    int sameBefore = 0;
    Alignment alignment; // counted characters: the passage's and the content's
    int countedLength() const { return alignment.textEnd - alignment.textBegin; }
};
