#pragma once

#include <QByteArray>
#include <QString>

// The page of one imported record, as the viewer reads record pages: HTML in
// code page 950 (Big5), declared as such, the record's title as the
// window title and each line of the text as a paragraph (the first as a
// heading when it is the section's heading), so that the page shows what
// content holds. A character code page 950 lacks is written as a hexadecimal
// numeric character reference (&#x2000B;), as an HTML editor saving Big5
// does; "&", "<" and ">" of the text are escaped.
namespace BookPage {

struct Rendered {
    QByteArray bytes;
    qsizetype references = 0; // characters written as references
};

// references counts what became references in the text (not the title).
Rendered render(const QString &subject, const QString &text, bool headingFirst);

// The text in code page 950 with references for what it lacks; HTML
// special characters escaped. references (may be null) gets how many
// characters became references.
QByteArray encodeText(const QString &text, qsizetype *references = nullptr);
}
