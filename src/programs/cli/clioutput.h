#pragma once

#include <QByteArray>
#include <QString>

// Standard output and standard error of tamvex-cli. Every write to standard
// output goes through here, so that a write that failed (a full disk, a
// closed pipe, /dev/full) is noticed and the command does not report
// success: see finishOutput.
namespace CliOutput {

// Writes bytes to standard output; a failure is remembered.
void out(const QByteArray &bytes);
// Writes text to standard output, UTF-8 encoded.
void outText(const QString &text);
// Writes text to standard error, UTF-8 encoded, with a line break after it.
void errLine(const QString &text);

// Flushes standard output. Returns exitCode when every write succeeded;
// otherwise says on standard error why the output is incomplete and
// returns 2.
int finishOutput(int exitCode);
}
