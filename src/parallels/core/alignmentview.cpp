/*
 * Turns an alignment into its two display lines by walking the steps once per line. Each step's
 * passage or found character becomes one column, with a zero character drawn as a full-width gap.
 * The step's kind chooses an inline style for that line. alignmentPlain builds both lines in one
 * pass, with no styles.
 */
#include "alignmentview.h"

namespace {

constexpr char16_t kGap = u'\u3000'; // a full-width blank keeps the columns of CJK text

QString character(char32_t c)
{
    // A zero code point stands for the side that a step lacks.
    return c ? QString::fromUcs4(&c, 1) : QString(QChar(kGap));
}

// How a column's character is drawn on one line; empty: plain.
const char *styleOf(AlignOp op, bool upper)
{
    switch (op) {
    case AlignOp::Equal:
        return "";
    case AlignOp::VariantEqual:
        return "color:#1f5fbf";
    case AlignOp::Substitution:
        return "color:#c00000;font-weight:bold";
    case AlignOp::Insertion:
        // Insertions and deletions are styled only on the line that has the character; the gap on
        // the other line stays plain.
        return upper ? "" : "color:#2e7d32;text-decoration:underline";
    case AlignOp::Deletion:
        return upper ? "color:#b35900;text-decoration:line-through" : "";
    }
    return "";
}

QString line(const Alignment &alignment, bool upper)
{
    QString html;
    for (const AlignStep &step : alignment.steps) {
        const QString c = character(upper ? step.passage : step.found).toHtmlEscaped();
        const char *style = styleOf(step.op, upper);
        html += *style ? QStringLiteral("<span style=\"%1\">%2</span>").arg(QLatin1String(style), c) : c;
    }
    return html;
}
}

QString alignmentHtml(const Alignment &alignment)
{
    return QStringLiteral("<div style=\"white-space:pre\">%1<br>%2</div>").arg(line(alignment, true), line(alignment, false));
}

QString alignmentPlain(const Alignment &alignment)
{
    QString upper, lower;
    for (const AlignStep &step : alignment.steps) {
        upper += character(step.passage);
        lower += character(step.found);
    }
    return upper + QLatin1Char('\n') + lower;
}
