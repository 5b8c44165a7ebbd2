/*
 * Turns concordance lines, or any table of text fields, into the bytes of a TSV or CSV file and
 * writes them. appendExportRow is the single place that adds separators, quoting, formula
 * protection and line ends. concordanceText and tableText build the whole text row by row, putting
 * a byte order mark in front for CSV only, and encode it as UTF-8. formatForFileName lets a ".csv"
 * or ".tsv" extension override the chosen form. writeConcordanceFile reports a failed write as a
 * PathAccess failure that names the path.
 */
#include "concordanceexport.h"

#include "wholefilewrite.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringEncoder>

namespace {

bool startsLikeFormula(const QString &text)
{
    // An empty field is never treated as formula-like.
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    return first == QLatin1Char('=') || first == QLatin1Char('+') || first == QLatin1Char('-')
        || first == QLatin1Char('@') || first == QLatin1Char('\t') || first == QLatin1Char('\r');
}

QString tsvField(QString text)
{
    // TSV has no quoting, so every tab, LF and CR becomes a blank to keep each field in one cell
    // of one row.
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}

QString csvField(const QString &text)
{
    // A field is quoted only when it holds a quote, a comma, LF or CR. Example: a"b,c is written
    // as "a""b,c".
    if (!text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}

void appendExportRow(QString &out, const QStringList &fields, ConcordanceFormat format, FormulaCells formulas)
{
    const bool tsv = format == ConcordanceFormat::Tsv;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i)
            out += tsv ? QLatin1Char('\t') : QLatin1Char(',');
        // The TSV field is blanked before the formula test, so a leading tab or CR counts as
        // formula-like only in CSV.
        QString field = tsv ? tsvField(fields.at(i)) : fields.at(i);
        // As OWASP advises against formula injection: the apostrophe makes
        // a spreadsheet show the cell as text.
        if (formulas == FormulaCells::Quoted && startsLikeFormula(field))
            field.prepend(QLatin1Char('\''));
        // The apostrophe is added before CSV quoting, so it ends up inside the quotes.
        out += tsv ? field : csvField(field);
    }
    // TSV rows end with LF; CSV rows end with CR LF.
    out += tsv ? QStringLiteral("\n") : QStringLiteral("\r\n");
}

namespace {

QStringList headerFields(ConcordanceHeader header)
{
    if (header == ConcordanceHeader::Reader)
        return {QCoreApplication::translate("ConcordanceExport", "Title"),
                QCoreApplication::translate("ConcordanceExport", "Page"),
                QCoreApplication::translate("ConcordanceExport", "Before"),
                QCoreApplication::translate("ConcordanceExport", "Keyword"),
                QCoreApplication::translate("ConcordanceExport", "After")};
    return {QStringLiteral("title"), QStringLiteral("page"), QStringLiteral("left"), QStringLiteral("hit"),
            QStringLiteral("right")};
}
}

QByteArray concordanceText(const Concordance &concordance, const std::vector<std::uint32_t> &lines,
                           ConcordanceFormat format, ConcordanceHeader header, FormulaCells formulas)
{
    QString text;
    // U+FEFF encodes as the three UTF-8 bytes EF BB BF at the very start of the file.
    if (format == ConcordanceFormat::Csv)
        text += QChar(0xFEFF);
    // The header's own names never begin like a formula.
    if (header != ConcordanceHeader::None)
        appendExportRow(text, headerFields(header), format, FormulaCells::Raw);
    for (const std::uint32_t i : lines) {
        // Each index must be below lines.size(), and each line's record must be an index into
        // records.
        const Concordance::Line &line = concordance.lines[i];
        const Concordance::Record &record = concordance.records[line.record];
        appendExportRow(text, {record.subject, record.htm, line.left().toString(), line.hit().toString(), line.right().toString()},
                  format, formulas);
    }
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    return toUtf8(text);
}

QByteArray tableText(const QStringList &header, const std::vector<QStringList> &rows, ConcordanceFormat format,
                     FormulaCells formulas)
{
    QString text;
    if (format == ConcordanceFormat::Csv)
        text += QChar(0xFEFF);
    // An empty header list writes no header row at all.
    if (!header.isEmpty())
        appendExportRow(text, header, format, FormulaCells::Raw);
    for (const QStringList &row : rows)
        appendExportRow(text, row, format, formulas);
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    return toUtf8(text);
}

ConcordanceFormat formatForFileName(const QString &path, ConcordanceFormat chosen)
{
    // The suffix is the text after the last dot, so "out.CSV" gives Csv, while "notes.txt" or a
    // name with no dot keeps the chosen form.
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        return ConcordanceFormat::Csv;
    if (suffix.compare(QLatin1String("tsv"), Qt::CaseInsensitive) == 0)
        return ConcordanceFormat::Tsv;
    return chosen;
}

Status writeConcordanceFile(const QString &path, const QByteArray &bytes)
{
    const WholeFileWriteOutcome outcome = WholeFileWrite::write(path, bytes);
    // Success is returned as a default-constructed Status.
    if (outcome.written)
        return {};
    return Failure{FailureNumber::PathAccess, QCoreApplication::translate("ConcordanceExport", "Could not write the file '%1': %2")
                                                  .arg(path, outcome.reason)};
}
