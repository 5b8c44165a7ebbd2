/*
 * Runs the parallel-passage search over a collection and prints each result as a tab-separated
 * line. parallelsCommand builds a ParallelFinder from the passage and reads through a registry
 * that uses an existing index but never builds one. It turns each outcome into an exit code and a
 * message on standard error, and notes when no index was used. It then writes the fields of each
 * parallel in batches. parallelLineText keeps every text field on one line.
 */
#include "parallelscommand.h"

#include "clioutput.h"
#include "databaselocation.h"
#include "parallelsearch.h"
#include "termindexregistry.h"

#include <QCoreApplication>
#include <QStringEncoder>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("TamvexCli", text);
}
}

QString parallelLineText(QString text)
{
    // Besides tab and the ASCII breaks, NEL, the Unicode line separator and the paragraph
    // separator are turned into blanks. Each is replaced one character for one, so the text keeps
    // its length.
    for (QChar &c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85)
            || c == QChar(0x2028) || c == QChar(0x2029))
            c = u' ';
    return text;
}

int parallelsCommand(const DatabaseLocation &location, const QString &passage, const VariantTable *variants,
                     const ParallelCriteria &criteria)
{
    const ParallelFinder finder(passage, variants, criteria);
    // A kept index ("tamvex-cli index") is read when it fits; none is built.
    TermIndexRegistry index(location.tmpFolder, IndexBuilding::OnRequest);
    // No cancel flag is given, so the search always runs to its end.
    const ParallelOutcome outcome = findParallels(finder, location, &index, nullptr);
    switch (outcome.end) {
    case ParallelEnd::TooShort:
        CliOutput::errLine(tr("tamvex-cli parallels: the passage needs at least two characters other than "
                              "punctuation, symbols and blanks."));
        return 2;
    case ParallelEnd::TooLong:
        CliOutput::errLine(tr("tamvex-cli parallels: the passage has %1 characters; at most %2 are compared.")
                               .arg(finder.countedCharacters())
                               .arg(ParallelFinder::MaxPassage));
        return 2;
    case ParallelEnd::Failed:
    case ParallelEnd::Cancelled: // no cancel is given: cannot happen
        CliOutput::errLine(failureReport(outcome.failure));
        return 2;
    case ParallelEnd::NoneFound:
    case ParallelEnd::Found:
        break;
    }
    // This runs before the NoneFound check, so an empty result still gets the note about the
    // missing index.
    if (!index.indexFor(location.database))
        CliOutput::errLine(tr("tamvex-cli parallels: this collection has no index, so every record was read "
                              "(slower); tamvex-cli index makes one."));
    if (outcome.end == ParallelEnd::NoneFound) {
        CliOutput::errLine(tr("tamvex-cli parallels: no parallel passage found."));
        return 1;
    }
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    QByteArray block;
    for (const Parallel &p : outcome.parallels) {
        const QString line = QStringList{parallelLineText(p.subject), parallelLineText(p.htm), QString::number(p.start),
                                         QString::number(p.length), QString::number(p.identity),
                                         QString::number(p.score), parallelLineText(p.text)}
                                 .join(u'\t');
        block += toUtf8(line);
        block += '\n';
        // Output is flushed once the batch reaches 65536 bytes, so a long result list is never
        // held whole. What is left, possibly empty, is written after the loop.
        if (block.size() >= (1 << 16)) {
            CliOutput::out(block);
            block.clear();
        }
    }
    CliOutput::out(block);
    return 0;
}
