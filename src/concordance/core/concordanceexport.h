#pragma once

#include "concordance.h"
#include "failure.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// File forms of the concordance lines.
enum class ConcordanceFormat {
    Tsv, // UTF-8, tab between fields, LF after each line; tabs and line ends in a field read as blanks
    Csv, // UTF-8 with a byte order mark (so that spreadsheets read it as UTF-8), RFC 4180 quoting, CR LF
};

// The first line of an export.
enum class ConcordanceHeader {
    None,
    FieldNames, // "title", "page", "left", "hit", "right", the same in every language (for scripts)
    Reader,     // the names of the window's columns, in the reader's language
};

// What is done with a field that a spreadsheet would take as a formula: one
// that begins with "=", "+", "-", "@", a tab or a carriage return.
enum class FormulaCells {
    Quoted, // an apostrophe is put before it, so that a spreadsheet shows the text
    Raw,    // left as it is (for scripts that read the file themselves)
};

// The lines (indexes into concordance.lines, in that order) as text: title,
// page path, left, hit, right, after the header line the header asks for.
QByteArray concordanceText(const Concordance &concordance, const std::vector<std::uint32_t> &lines,
                           ConcordanceFormat format, ConcordanceHeader header,
                           FormulaCells formulas = FormulaCells::Quoted);

// Appends one row of fields to out in the form's text (separators,
// quoting, the line end), a formula-like field quoted as formulas says:
// the rows of every table exported alike.
void appendExportRow(QString &out, const QStringList &fields, ConcordanceFormat format, FormulaCells formulas);

// Any table in the same file forms: header (none when empty) and rows of
// fields, each field as the concordance's are written.
QByteArray tableText(const QStringList &header, const std::vector<QStringList> &rows, ConcordanceFormat format,
                     FormulaCells formulas = FormulaCells::Quoted);

// The form a file name asks for: its extension ".csv" or ".tsv" (any case)
// when it has one of them, otherwise the form the reader chose.
ConcordanceFormat formatForFileName(const QString &path, ConcordanceFormat chosen);

// Writes bytes to path as a whole: every step checked and flushed, the old
// file kept whole until the new one is complete (WholeFileWrite). Failure
// (PathAccess): the reason, naming the file.
Status writeConcordanceFile(const QString &path, const QByteArray &bytes);
