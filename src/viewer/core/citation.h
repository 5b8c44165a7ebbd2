#pragma once

#include <QString>

// The selected text of a record's page with its source, as a reader quotes
// it: 「selection」（《title》）. Blanks and line ends around the selection
// are left out; an empty selection gives an empty text.
QString citeWithSource(const QString &selection, const QString &title);
