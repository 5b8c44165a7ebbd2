/*
 * Builds the bytes of a parallels export file, one row per parallel in the order given, with an
 * optional header row first. Each row takes the parallel's record fields and the two lines of its
 * plain-text alignment. The text is assembled as a QString, then encoded to UTF-8 in one step. The
 * format and quoting of cells are left to appendExportRow.
 */
#include "parallelsexport.h"

#include "alignmentview.h"

#include <QCoreApplication>
#include <QStringEncoder>

namespace {

// Header names for the export: translated, reader-facing labels when header is Reader, otherwise
// fixed lower-case field names. Both lists hold ten entries, in the same order as the cells
// parallelsText writes for each row.
QStringList headerFields(ConcordanceHeader header)
{
    if (header == ConcordanceHeader::Reader) {
        const auto tr = [](const char *text) { return QCoreApplication::translate("ParallelsExport", text); };
        return {tr("Title"), tr("Page"), tr("Start"), tr("Length"), tr("Identity"), tr("Score"), tr("Exact"),
                tr("Found text"), tr("Passage aligned"), tr("Found text aligned")};
    }
    return {QStringLiteral("title"), QStringLiteral("page"), QStringLiteral("start"), QStringLiteral("length"),
            QStringLiteral("identity"), QStringLiteral("score"), QStringLiteral("exact"), QStringLiteral("text"),
            QStringLiteral("passage"), QStringLiteral("found")};
}
}

QByteArray parallelsText(const std::vector<Parallel> &parallels, const std::vector<int> &order,
                         ConcordanceFormat format, ConcordanceHeader header)
{
    QString text;
    // A CSV file starts with U+FEFF, which UTF-8 encodes as a byte order mark, so a spreadsheet
    // reading the file takes it as UTF-8. TSV gets no mark.
    if (format == ConcordanceFormat::Csv)
        text += QChar(0xFEFF);
    if (header != ConcordanceHeader::None)
        appendExportRow(text, headerFields(header), format, FormulaCells::Raw);
    // Each entry of order must be a valid index into parallels, because it is used unchecked.
    for (const int i : order) {
        const Parallel &p = parallels[std::size_t(i)];
        // The plain alignment has the passage on its first line and the found text on its second;
        // value() gives an empty cell when a line is absent.
        const QStringList lines = alignmentPlain(p.alignment).split(QLatin1Char('\n'));
        appendExportRow(text,
                        {p.subject, p.htm, QString::number(p.start), QString::number(p.length), QString::number(p.identity),
                         QString::number(p.score), p.exact ? QStringLiteral("1") : QStringLiteral("0"), p.text,
                         lines.value(0), lines.value(1)},
                        format, FormulaCells::Quoted);
    }
    return QStringEncoder(QStringEncoder::Utf8).encode(text);
}
