#pragma once

#include "parallelfinder.h"

#include <QString>

struct DatabaseLocation;
class VariantTable;

// tamvex-cli parallels: the places of the collection at location where
// passage stands alike enough (criteria), one line each on standard output,
// highest score first: title TAB page TAB start TAB length TAB identity TAB
// score TAB text, start and length in code points of the record's content,
// text that stretch of the content with each tab and line break shown as
// one blank. variants may be null. Returns the exit code: 0 with lines, 1
// with none, 2 for a passage that cannot be looked for or a failure (the
// reason on standard error). Without a kept index every record is read,
// which is said on standard error.
int parallelsCommand(const DatabaseLocation &location, const QString &passage, const VariantTable *variants,
                     const ParallelCriteria &criteria);

// Text for one line of output: tabs and line breaks as blanks, one for one.
QString parallelLineText(QString text);
