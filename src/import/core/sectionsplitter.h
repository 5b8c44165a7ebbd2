#pragma once

#include "sourcedocument.h"

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringView>

// How a book is cut into records.
enum class SplitMode {
    Auto,    // heading lines (and the source's own headings) begin sections
    None,    // one record per source file
    Pattern, // lines the reader's regular expression matches begin sections
};

struct SplitRule {
    SplitMode mode = SplitMode::Auto;
    QRegularExpression pattern; // for SplitMode::Pattern

    // "auto", "none" or a regular expression; an invalid expression gives
    // nothing (the caller reports it).
    static std::optional<SplitRule> fromText(const QString &text);
};

// One record to be: its heading (may be empty) and its text, lines joined
// by "\n", the heading line included where the text held it.
struct Section {
    QString heading;
    QString text;
};

// Sections shorter than this many characters (beyond their heading) join
// the next; longer than MaxSectionCharacters are cut at line ends.
inline constexpr qsizetype MinSectionCharacters = 12;
inline constexpr qsizetype MaxSectionCharacters = 30000;
// A heading line is at most this long.
inline constexpr qsizetype MaxHeadingCharacters = 24;

namespace SectionSplitter {

// True for a short line standing alone that heads a section: 卷X, 卷之X,
// 第X卷/篇/章/回/節 (X in Chinese or Arabic numerals, a short title may
// follow), a title ending in 第X (上古天真論篇第一), 序, 跋, 凡例 and their
// like. A line with sentence punctuation is prose, never a heading.
bool isHeadingLine(QStringView line);

// Cuts the document into sections by the rule. Very short sections join
// the next one (their headings joined by a full-width blank); very long
// ones are cut at line ends, the later parts titled heading（2）, （3）...
QList<Section> split(const SourceDocument &document, const SplitRule &rule);
}
