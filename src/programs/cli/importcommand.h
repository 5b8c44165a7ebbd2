#pragma once

#include "sectionsplitter.h"

#include <QString>
#include <QStringList>

// tamvex-cli import: makes the folder into a collection of the sources
// (files, or folders walked), or adds them to the one there, with a
// progress bar on standard error when it is a terminal; one line per file
// and a summary. encoding (empty: declared or detected) is used for every
// plain-text and HTML file. Returns the exit code: 0 when every file went
// in (or was in already), 1 when any was skipped, 2 when nothing could be
// written.
int importCommand(const QString &into, const QString &encoding, const SplitRule &rule, const QString &ruleText,
                  const QStringList &sources);
