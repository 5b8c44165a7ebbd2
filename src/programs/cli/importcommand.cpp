#include "importcommand.h"

#include "bookimport.h"
#include "importprogress.h"
#include "textdecoding.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {


void write(std::FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
}

int usage(const QString &problem)
{
    if (!problem.isEmpty())
        write(stderr, problem + QLatin1Char('\n'));
    write(stderr, QCoreApplication::translate("TamvexCli", "usage: tamvex-cli import [--into DIR] [--encoding NAME] [--split auto|none|REGEX] SOURCE...\n"
                     "each SOURCE a plain-text, HTML or EPUB file, or a folder of them\n"));
    return 64;
}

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
        break;
    }
    return QCoreApplication::translate("TamvexCli", "skipped   %1: %2").arg(file.path, file.reason);
}

void printReport(const ImportReport &report)
{
    for (const FileReport &file : report.files) {
        const bool skipped = file.outcome == FileOutcome::Skipped;
        QString line = outcomeText(file);
        if (!skipped && file.undecodable > 0)
            line += QCoreApplication::translate("TamvexCli", "; %n byte(s) could not be decoded", nullptr, int(file.undecodable));
        if (!skipped && file.references > 0)
            line += QCoreApplication::translate("TamvexCli", "; %n character(s) outside code page 950 written as references", nullptr, int(file.references));
        write(skipped ? stderr : stdout, line + QLatin1Char('\n'));
    }
    if (report.failure) {
        write(stderr, failureReport(*report.failure) + QLatin1Char('\n'));
        return;
    }
    if (report.indexFailure)
        write(stderr, QCoreApplication::translate("TamvexCli", "The term index could not be made (searches read the whole collection): %1\n")
                          .arg(failureReport(*report.indexFailure)));
    write(stdout, QCoreApplication::translate("TamvexCli", "%1: %2 imported, %3 replaced, %4 unchanged, %5 skipped; %6 records written\n")
                      .arg(QDir::toNativeSeparators(report.collection))
                      .arg(report.count(FileOutcome::Imported))
                      .arg(report.count(FileOutcome::Replaced))
                      .arg(report.count(FileOutcome::Unchanged))
                      .arg(report.count(FileOutcome::Skipped))
                      .arg(report.recordsWritten));
}
}

int importCommand(const QStringList &args, const QString &defaultFolder)
{
    QString into = defaultFolder;
    QString encoding;
    QString split = QStringLiteral("auto");
    QStringList sources;
    bool options = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        const bool takesValue = arg == QLatin1String("--into") || arg == QLatin1String("--encoding")
            || arg == QLatin1String("--split");
        if (options && takesValue) {
            if (i + 1 >= args.size())
                return usage(QCoreApplication::translate("TamvexCli", "%1 needs a value").arg(arg));
            const QString value = args[++i];
            (arg == QLatin1String("--into") ? into : arg == QLatin1String("--encoding") ? encoding : split) = value;
        } else if (options && arg == QLatin1String("--")) {
            options = false;
        } else if (options && arg.startsWith(QLatin1String("--"))) {
            return usage(QCoreApplication::translate("TamvexCli", "unknown option %1").arg(arg));
        } else {
            sources.append(arg);
        }
    }
    if (sources.isEmpty())
        return usage({});
    if (into.isEmpty())
        return usage(QCoreApplication::translate("TamvexCli", "--into needs a folder"));
    if (!encoding.isEmpty() && !TextDecoding::isKnownEncoding(encoding))
        return usage(QCoreApplication::translate("TamvexCli", "unknown encoding %1 (for example UTF-8, GB18030, Big5, Big5-HKSCS, UTF-16LE)").arg(encoding));
    const std::optional<SplitRule> rule = SplitRule::fromText(split);
    if (!rule)
        return usage(QCoreApplication::translate("TamvexCli", "--split takes auto, none or a regular expression; %1 is none").arg(split));

    ImportRequest request;
    request.collection = into;
    request.split = *rule;
    request.splitText = split;
    request.helpPage = QCoreApplication::applicationDirPath() + QStringLiteral("/Help.htm");
    QList<FileReport> missing;
    request.sources = BookImport::collectSources(sources, into, missing);
    for (ImportSource &source : request.sources)
        source.encoding = encoding;
    ImportProgressBar bar(stderr);
    ImportReport report = BookImport::run(request, [&](const ImportProgress &p) { bar.show(p); });
    bar.finish();
    report.files = missing + report.files;
    printReport(report);
    return report.exitCode();
}
