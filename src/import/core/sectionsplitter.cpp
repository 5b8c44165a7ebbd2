/*
 * Cuts a SourceDocument's lines into Sections in three passes. First, lines are grouped into
 * Pending sections, each begun by a heading line (as the rule decides) or by a documentStart line.
 * Second, a section whose body is shorter than MinSectionCharacters is merged forward into the
 * next one. Third, any section longer than MaxSectionCharacters is cut at line ends. In Auto mode
 * a heading is recognised by a length bound, a punctuation veto and one cached regular expression
 * built from the numeral set.
 */
#include "sectionsplitter.h"

#include <optional>

namespace {

// Chinese numerals, ASCII digits and full-width digits, so 第12章 and 第十二章 both match.
const QString Numerals = QStringLiteral("一二三四五六七八九十百千零〇○两兩廿卅卌0123456789０１２３４５６７８９");

// Sentence punctuation: a line holding any is prose.
const QString Punctuation = QStringLiteral("，。；：！？、「」『』,;!?:");

// The blanks are stripped so that the length checks and the stored heading ignore indentation.
QString trimmedLine(QStringView line)
{
    QString t = line.toString();
    // The ideographic blank indents Chinese paragraphs and headings.
    while (!t.isEmpty() && (t.front().isSpace() || t.front() == QChar(0x3000)))
        t.remove(0, 1);
    while (!t.isEmpty() && (t.back().isSpace() || t.back() == QChar(0x3000)))
        t.chop(1);
    return t;
}

const QRegularExpression &headingExpression()
{
    // The expression is built once on first use and shared by all calls. Because it is anchored at
    // both ends, the whole trimmed line must match. For example, 第三章 總論 matches as 第, a numeral,
    // 章, then a blank and a title.
    static const QRegularExpression expression = [] {
        const QString n = QStringLiteral("[") + Numerals + QStringLiteral("]+");
        // What may follow the numbered part: nothing, or a blank and a
        // title, or a short title straight after it.
        const QString rest = QStringLiteral("(?:[\\s\u3000．.、:：-].{0,20}|.{0,12})");
        return QRegularExpression(
            QStringLiteral("^(?:") + QStringLiteral("卷(?:之|第)?") + n + QStringLiteral("(?:[上中下])?") + rest
            + QStringLiteral("|卷[上中下]") + rest + QStringLiteral("|第") + n + QStringLiteral("[卷篇章回節节]") + rest
            + QStringLiteral("|.{1,18}第") + n + QStringLiteral("|(?:.{0,6})?(?:序|跋)")
            + QStringLiteral("|序[言例]?|凡例|目[錄录]|後記|后记|題辭|题辞") + QStringLiteral(")$"));
    }();
    return expression;
}

// One section as it is being collected.
struct Pending {
    QString heading;
    QStringList lines;
    // A section holding only its heading counts 0 here, so it is always merged into the next
    // section.
    qsizetype bodyCharacters = 0; // characters of lines other than the heading line
};

qsizetype lengthOf(const QStringList &lines)
{
    // Each line counts one more character for the newline that joins it, so the lines "ab" and "c"
    // give 5 while their joined text is 4 long.
    qsizetype n = 0;
    for (const QString &l : lines)
        n += l.size() + 1;
    return n;
}

QString joinedHeading(const QString &a, const QString &b)
{
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QChar(0x3000) + b;
}

// Cuts a long section at line ends into parts of at most the limit (a
// single longer line stays whole).
void appendCut(QList<Section> &out, const Pending &section)
{
    QStringList part;
    qsizetype size = 0;
    int number = 1;
    const auto flush = [&] {
        // The first part keeps the plain heading and later parts are numbered, for example 卷一（2）.
        // An empty heading stays empty on every part.
        const QString heading = number == 1 || section.heading.isEmpty()
            ? section.heading
            : section.heading + QChar(0xFF08) + QString::number(number) + QChar(0xFF09);
        out.append(Section{heading, part.join(QLatin1Char('\n'))});
        part.clear();
        size = 0;
        ++number;
    };
    for (const QString &line : section.lines) {
        // The part is flushed only when it already holds a line, so a single line over the limit
        // becomes a part of its own.
        if (!part.isEmpty() && size + line.size() + 1 > MaxSectionCharacters)
            flush();
        part.append(line);
        size += line.size() + 1;
    }
    if (!part.isEmpty())
        flush();
}
}

std::optional<SplitRule> SplitRule::fromText(const QString &text)
{
    // The words auto and none are checked first, so they can never be used as patterns.
    if (text == QLatin1String("auto"))
        return SplitRule{SplitMode::Auto, {}};
    if (text == QLatin1String("none"))
        return SplitRule{SplitMode::None, {}};
    QRegularExpression pattern(text, QRegularExpression::UseUnicodePropertiesOption);
    // Empty text is refused even though it compiles, because an empty pattern would match every
    // line.
    if (text.isEmpty() || !pattern.isValid())
        return std::nullopt;
    return SplitRule{SplitMode::Pattern, pattern};
}

namespace SectionSplitter {

bool isHeadingLine(QStringView line)
{
    // The cheap length check and the punctuation veto run before the regular expression.
    const QString t = trimmedLine(line);
    if (t.isEmpty() || t.size() > MaxHeadingCharacters)
        return false;
    for (const QChar c : t)
        if (Punctuation.contains(c))
            return false;
    return headingExpression().match(t).hasMatch();
}

QList<Section> split(const SourceDocument &document, const SplitRule &rule)
{
    // The list starts with one empty section, so lines before the first heading collect there.
    QList<Pending> sections(1);
    for (const SourceLine &line : document.lines) {
        bool headingLine = false;
        switch (rule.mode) {
        case SplitMode::None:
            break;
        case SplitMode::Auto:
            headingLine = line.heading || isHeadingLine(line.text);
            break;
        case SplitMode::Pattern:
            headingLine = rule.pattern.match(line.text).hasMatch();
            break;
        }
        const bool begins = rule.mode != SplitMode::None && (headingLine || line.documentStart);
        // A source's own heading titles its section too, whatever the rule.
        const bool isHeading = rule.mode != SplitMode::None && (headingLine || line.heading)
            && trimmedLine(line.text).size() <= MaxHeadingCharacters * 4;
        // A new section is started only when the current one holds lines, so a heading on the
        // first line does not leave an empty section in front of it.
        if (begins && !sections.last().lines.isEmpty())
            sections.append(Pending{});
        Pending &current = sections.last();
        // Only a section's first line can become its heading; any later heading-like line is
        // counted as body. The heading line stays in lines either way, so the section's text
        // includes it.
        if (isHeading && current.heading.isEmpty() && current.lines.isEmpty())
            current.heading = trimmedLine(line.text);
        else
            current.bodyCharacters += line.text.size();
        current.lines.append(line.text);
    }
    // Short sections join the next one.
    QList<Pending> joined;
    for (qsizetype i = 0; i < sections.size(); ++i) {
        Pending section = sections[i];
        // The merge repeats until the body reaches the minimum. The last section has nothing to
        // merge into, so it stays even when it is short.
        while (section.bodyCharacters < MinSectionCharacters && i + 1 < sections.size()) {
            const Pending &next = sections[++i];
            section.heading = joinedHeading(section.heading, next.heading);
            section.lines += next.lines;
            section.bodyCharacters += next.bodyCharacters;
        }
        // This drops only the initial section, and only when the document has no lines.
        if (!section.lines.isEmpty())
            joined.append(section);
    }
    QList<Section> out;
    for (const Pending &section : std::as_const(joined)) {
        // In None mode a section is never cut, whatever its length.
        if (rule.mode != SplitMode::None && lengthOf(section.lines) > MaxSectionCharacters)
            appendCut(out, section);
        else
            out.append(Section{section.heading, section.lines.join(QLatin1Char('\n'))});
    }
    return out;
}
}
