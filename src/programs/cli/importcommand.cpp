/*
 * Runs tamvex-cli import and reports what happened. importCommand builds an ImportRequest,
 * collects the sources (files that cannot be found become reports of their own), and runs
 * BookImport with a progress bar on standard error. It then puts the reports of the missing files
 * first and prints everything. Skipped files are reported on standard error, the other files on
 * standard output, and a summary line follows unless the whole import failed.
 */
#include "importcommand.h"

#include "bookimport.h"
#include "clioutput.h"
#include "importprogress.h"
#include "programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {

// "%n" takes the plural form for the record count; each line starts with a word padded to the same
// width.
QString outcomeText(const FileReport &file)
{
    switch (file.outcome) {
    case FileOutcome::Imported:
        return QCoreApplication::translate("TamvexCli", "imported  %1 -> %2 (%n record(s), %3)", nullptr, file.records)
            .arg(file.path, file.folder, file.encoding);
    case FileOutcome::Replaced:
        return QCoreApplication::translate("TamvexCli", "replaced  %1 -> %2 (%n record(s), %3)", nullptr, file.records)
            .arg(file.path, file.folder, file.encoding);
    case FileOutcome::Unchanged:
        return QCoreApplication::translate("TamvexCli", "unchanged %1: %2").arg(file.path, file.reason);
    case FileOutcome::Skipped:
        // Skipped leaves the switch and uses the line after it, which any other value would also
        // reach.
        break;
    }
    return QCoreApplication::translate("TamvexCli", "skipped   %1: %2").arg(file.path, file.reason);
}

void printReport(const ImportReport &report)
{
    for (const FileReport &file : report.files) {
        const bool skipped = file.outcome == FileOutcome::Skipped;
        QString line = outcomeText(file);
        // Notes on bytes that could not be decoded, and on characters written as references, are
        // added only for files that went in.
        if (!skipped && file.undecodable > 0)
            line += QCoreApplication::translate("TamvexCli", "; %n byte(s) could not be decoded", nullptr, int(file.undecodable));
        if (!skipped && file.references > 0)
            line += QCoreApplication::translate("TamvexCli", "; %n character(s) outside code page 950 written as references", nullptr, int(file.references));
        if (skipped)
            CliOutput::errLine(line);
        else
            CliOutput::outText(line + QLatin1Char('\n'));
    }
    // When the import failed as a whole, the failure is printed and the summary line is left out.
    if (report.failure) {
        CliOutput::errLine(failureReport(*report.failure));
        return;
    }
    // A failed index is only a warning: the files are in, and the summary still follows.
    if (report.indexFailure)
        CliOutput::errLine(QCoreApplication::translate("TamvexCli", "The term index could not be made (searches read the whole collection): %1")
                          .arg(failureReport(*report.indexFailure)));
    // The summary counts each outcome over all reports, including the files found missing before
    // the import ran.
    CliOutput::outText(QCoreApplication::translate("TamvexCli", "%1: %2 imported, %3 replaced, %4 unchanged, %5 skipped; %6 records written\n")
                      .arg(QDir::toNativeSeparators(report.collection))
                      .arg(report.count(FileOutcome::Imported))
                      .arg(report.count(FileOutcome::Replaced))
                      .arg(report.count(FileOutcome::Unchanged))
                      .arg(report.count(FileOutcome::Skipped))
                      .arg(report.recordsWritten));
}
}

int importCommand(const QString &into, const QString &encoding, const SplitRule &rule, const QString &ruleText,
                  const QStringList &sources)
{
    ImportRequest request;
    request.collection = into;
    request.split = rule;
    request.splitText = ruleText;
    // The help page beside the executable is part of the request.
    request.helpPage = InstallationFolder() + QStringLiteral("/Help.htm");
    QList<FileReport> missing;
    // Sources that cannot be found are collected into missing instead of the request.
    request.sources = BookImport::collectSources(sources, into, missing);
    // One encoding applies to every source; an empty one leaves the encoding to be declared or
    // detected.
    for (ImportSource &source : request.sources)
        source.encoding = encoding;
    ImportProgressBar bar(stderr);
    ImportReport report = BookImport::run(request, [&](const ImportProgress &p) { bar.show(p); });
    // The bar's line is ended before the report, so the first report line starts on a line of its
    // own.
    bar.finish();
    // Missing files come first, in the order they were collected.
    report.files = missing + report.files;
    printReport(report);
    // The report chooses the exit code from its outcomes.
    return report.exitCode();
}
