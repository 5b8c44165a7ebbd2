/*
 * Runs the tamvex-cli commands. runCliCommand finds the command in kCommands by the first word,
 * parses the remaining words against that command's syntax, calls its handler, and passes the
 * handler's exit code through CliOutput::finishOutput. Handlers first check their numeric options.
 * They then resolve the collection from --program-folder and load the variant table when
 * --variants is set. Last, they build a plain query plan or an extended matcher and run it. Exit
 * codes are 0 for success, 1 for a search without rows, 2 for a failure, 64 for a wrong command
 * line and 130 for a cancelled search.
 */
#include "clicommands.h"

#include "clioptions.h"
#include "clioutput.h"
#include "collectionpaths.h"
#include "concordancequery.h"
#include "contentdatabase.h"
#include "databaselocation.h"
#include "extendedcommands.h"
#include "extendedmatcher.h"
#include "extendedpagemarking.h"
#include "extendedsearch.h"
#include "highlightedpagewriter.h"
#include "indexhint.h"
#include "importcommand.h"
#include "indexprogress.h"
#include "kwiccommand.h"
#include "parallelscommand.h"
#include "programfolder.h"
#include "queryplan.h"
#include "searchmessages.h"
#include "searchrun.h"
#include "sectionsplitter.h"
#include "statscommand.h"
#include "termindexregistry.h"
#include "textdecoding.h"
#include "variantplan.h"
#include "varianttable.h"

#include <QCoreApplication>
#include <QStringEncoder>

#include <algorithm>
#include <optional>

namespace {

// Option names used both in the syntaxes of kCommands and in the handlers' tests. The parser
// rejects any switch a syntax does not list, so has() on such a name is false.
const QString kFolder = QStringLiteral("--program-folder");
const QString kVariants = QStringLiteral("--variants");
const QString kExtended = QStringLiteral("--extended");

// Uses the same translation context, "TamvexCli", as the other command-line files, so all of their
// messages are translated together.
QString tr(const char *text)
{
    return QCoreApplication::translate("TamvexCli", text);
}

// One line a row, title TAB page path, encoded a block at a time so that a
// list of every record is not held twice more in memory. Each row is
// encoded in place at the end of the one block: a text of its own per field
// cost two allocations a row, most of the time of a long list.
void writeRows(const ResultRows &rows)
{
    // Rows are encoded straight into one reused byte block. used counts its filled bytes, and
    // block.size() is only its capacity.
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    constexpr qsizetype kFlushAt = 1 << 16;
    QByteArray block;
    qsizetype used = 0;
    for (const ResultRow &row : rows) {
        // This is an upper bound on the row's bytes: the encoder's worst case for each field, plus
        // one for the tab and one for the newline.
        const qsizetype most = toUtf8.requiredSpace(row.subject.size()) + toUtf8.requiredSpace(row.htm.size()) + 2;
        // The block grows to at least twice its size, with a flush's worth of room to spare. For
        // example, an empty block and a row needing at most 50 bytes give max(0, 50 + 65536) =
        // 65586 bytes.
        if (block.size() < used + most)
            block.resize(std::max(2 * block.size(), used + most + kFlushAt));
        // appendToBuffer returns the position just past the bytes it wrote. The separators are
        // stored there, inside the room that most reserved.
        char *end = toUtf8.appendToBuffer(block.data() + used, row.subject);
        *end++ = '\t';
        end = toUtf8.appendToBuffer(end, row.htm);
        *end++ = '\n';
        // The filled length is taken from the write position, since the encoded length of a row is
        // only known after encoding.
        used = end - block.constData();
        // Once at least 64 KiB are filled, they go out and the block is reused from its start.
        // fromRawData does not copy, which works because CliOutput::out passes the bytes to fwrite
        // before returning.
        if (used >= kFlushAt) {
            CliOutput::out(QByteArray::fromRawData(block.constData(), used));
            used = 0;
        }
    }
    // Writes the rest of the block. With no rows, used is 0 and the empty array is not written.
    CliOutput::out(QByteArray::fromRawData(block.constData(), used));
}

// The text ends in a line break, which usage() removes because errLine adds its own.
QString usageText()
{
    return tr("usage: tamvex-cli statement [--variants] [--extended] [--program-folder DIR] QUERY\n"
              "       tamvex-cli search [--variants] [--extended] [--program-folder DIR] QUERY\n"
              "       tamvex-cli index [--program-folder DIR]\n"
              "       tamvex-cli mark [--variants] [--program-folder DIR] PAGEPATH TERMS\n"
              "       tamvex-cli mark --extended [--variants] [--program-folder DIR] PAGEPATH QUERY\n"
              "       tamvex-cli kwic [--variants] [--extended] [--raw] [--program-folder DIR] [--width N] QUERY\n"
              "       tamvex-cli parallels [--min-identity P] [--min-length L] [--variants] [--program-folder DIR] PASSAGE\n"
              "       tamvex-cli stats [--extended] [--variants] [--depth K] [--program-folder DIR] QUERY\n"
              "       tamvex-cli import [--into DIR] [--encoding NAME] [--split auto|none|REGEX] SOURCE...\n"
              "--variants: each character also finds its variant and traditional forms\n"
              "(the table variant-classes.txt beside the program, with variant-edits.txt there and in DIR)\n"
              "--extended: the query is read in the extended language (NEAR/n, BEFORE/n, |, -, !)\n");
}

int usage()
{
    CliOutput::errLine(usageText().chopped(1));
    // 64 is the conventional exit status for a command-line usage error (EX_USAGE in sysexits).
    return 64;
}

// A command line the command cannot take: what is wrong, then the usage.
int wrongUse(const QString &command, const QString &why)
{
    // Names the command and what is wrong, then prints the whole usage, and returns 64 like
    // usage().
    CliOutput::errLine(QStringLiteral("tamvex-cli %1: %2").arg(command, why));
    return usage();
}

// Every reported failure ends the command with exit code 2.
int failed(const Failure &failure)
{
    CliOutput::errLine(failureReport(failure));
    return 2;
}

// The collection a command works on: --program-folder DIR, else the
// programs' own folder; the programs' data beside the executable.
CollectionPaths pathsOf(const CliArguments &arguments)
{
    // An empty value, whether the option is absent or given as an empty word, falls back to
    // ProgramFolder().
    const QString folder = arguments.value(QStringLiteral("--program-folder"));
    return CollectionPaths::forCollection(folder.isEmpty() ? ProgramFolder() : folder, InstallationFolder());
}

// The variant table when --variants was given. A failure is told on
// standard error and sets failed.
std::optional<VariantTable> variantTable(const CliArguments &arguments, const CollectionPaths &paths, bool &failed)
{
    // failed is reset first, so callers can test it even when --variants was not given and nullopt
    // means "no table wanted".
    failed = false;
    if (!arguments.has(QStringLiteral("--variants")))
        return std::nullopt;
    // The table is read from the programs' data folder together with the collection folder.
    Result<VariantTable> table = VariantTable::load(paths.dataFolder, paths.folder);
    if (!table) {
        CliOutput::errLine(failureReport(table.failure()));
        failed = true;
        return std::nullopt;
    }
    // Moves the loaded table out of the Result rather than copying it.
    return std::move(table).value();
}

QueryPlan planOf(const QString &query, const std::optional<VariantTable> &variants)
{
    // Blanks are trimmed before planning. A loaded table selects the variant plan, where each
    // character also stands for its variant forms.
    return variants ? buildVariantQuery(trimBlanks(query), *variants) : buildQuery(trimBlanks(query));
}

int statement(const CliArguments &arguments)
{
    // Prints the query plan without opening a database. operands.first() exists because the syntax
    // demands exactly one operand.
    const CollectionPaths paths = pathsOf(arguments);
    bool tableFailed = false;
    const std::optional<VariantTable> variants = variantTable(arguments, paths, tableFailed);
    if (tableFailed)
        return 2;
    // The extended form prints its own lines (clauses rather than SQL) and returns its own exit
    // code.
    if (arguments.has(kExtended))
        return extendedStatement(arguments.operands.first(), variants ? &*variants : nullptr);
    const QueryPlan plan = planOf(arguments.operands.first(), variants);
    // Three lines go to standard output: the search mode, the terms and the SQL text.
    CliOutput::outText(searchModeText(plan.mode) + QLatin1Char('\n') + plan.TermsText + QLatin1Char('\n')
                       + plan.SqlText + QLatin1Char('\n'));
    return 0;
}

int search(const CliArguments &arguments)
{
    const CollectionPaths paths = pathsOf(arguments);
    bool tableFailed = false;
    const std::optional<VariantTable> variants = variantTable(arguments, paths, tableFailed);
    if (tableFailed)
        return 2;
    // Search and the later index-hint message both read the database and tmp folder derived from
    // these paths.
    const DatabaseLocation location = DatabaseLocation::of(paths);
    // A script's search lives too short to finish a build: it uses a kept
    // index (made by "index") and otherwise scans.
    TermIndexRegistry index(location.tmpFolder, IndexBuilding::OnRequest);
    // The matcher stays null for a plain query. If reading an extended query fails, the error has
    // already been told, and the command ends with 2.
    std::shared_ptr<const ExtendedMatcher> extended;
    if (arguments.has(kExtended)) {
        extended = readExtendedQuery(arguments.operands.first(), variants ? &*variants : nullptr);
        if (!extended)
            return 2;
    }
    // Both paths receive the index registry, so either can use a kept index when one exists.
    const SearchOutcome outcome
        = extended ? runExtendedSearch(*extended, trimBlanks(arguments.operands.first()), location, &index)
                   : runSearch(planOf(arguments.operands.first(), variants), location, &index);
    // The hint about a missing index is given only when the search actually ran, not after a
    // failure or an interrupt.
    if (outcome.end == SearchEnd::Rows || outcome.end == SearchEnd::NoRows)
        tellWhenUnindexed(stderr, location.database, index, paths.folder);
    switch (outcome.end) {
    case SearchEnd::Failed:
        return failed(outcome.failure);
    case SearchEnd::NoRows:
        CliOutput::errLine(outcome.message);
        // No rows is not a failure, but it exits with 1 and writes its message only to standard
        // error, so standard output stays empty.
        return 1;
    case SearchEnd::Cancelled: // no cancel token is passed: an interrupt ends the process
        return 130;
    case SearchEnd::Rows:
        break;
    }
    // Rows are written only in the Rows case; every other case has already returned.
    writeRows(outcome.rows);
    return 0;
}

// Builds or refreshes the kept index in the foreground, with a progress
// bar on standard error when it is a terminal.
int index(const CliArguments &arguments)
{
    // The index lives in the collection's tmp folder, which is the same place search looks for it.
    const DatabaseLocation location = DatabaseLocation::of(pathsOf(arguments));
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    IndexProgress progress(stderr);
    // Each build step's progress is drawn through the callback while the build runs in the
    // foreground.
    const auto built = ContentDatabase::buildIndex(location, registry, [&](const BuildProgress &p) { progress.show(p); });
    // finish() runs even after a failed build, so the bar's line is ended before the failure
    // report is printed.
    progress.finish();
    return built.ok() ? 0 : failed(built.failure());
}

// Writes the highlighted page to the collection's tmp folder; where that
// cannot be written (a read-only collection), to the work folder the window
// uses, and then says on standard output where.
int mark(const CliArguments &arguments)
{
    // The syntax demands exactly two operands: the page path first, then the terms or the query.
    const CollectionPaths paths = pathsOf(arguments);
    bool tableFailed = false;
    const std::optional<VariantTable> variants = variantTable(arguments, paths, tableFailed);
    if (tableFailed)
        return 2;
    // With --extended the second operand is a query, whose occurrences that
    // take part in its match on the page are marked.
    std::shared_ptr<const ExtendedMatcher> extended;
    if (arguments.has(kExtended)) {
        // The extended query comes from the second operand. Any parse or compile failure has
        // already been reported before returning 2.
        extended = readExtendedQuery(arguments.operands.at(1), variants ? &*variants : nullptr);
        if (!extended)
            return 2;
    }
    // Each failed step is told; the temporary page may still have been
    // written (an empty one for a missing page), but the command failed.
    const HighlightReport report
        = extended ? writeExtendedPageReport(paths.folder, paths.tempPage, arguments.operands.at(0), *extended)
                   : writeHighlightedPageReport(paths.folder, paths.tempPage, arguments.operands.at(0),
                                                arguments.operands.at(1), variants ? &*variants : nullptr);
    // Every failure is printed, not only the first, before the command ends with 2.
    for (const Failure &failure : report.failures)
        CliOutput::errLine(failureReport(failure));
    if (!report.failures.isEmpty())
        return 2;
    // The page's location is printed only when the temporary page went to a work folder that is
    // not the collection's own.
    if (!paths.workFolderIsOwn())
        CliOutput::outText(paths.tempPage + QLatin1Char('\n'));
    return 0;
}

int kwic(const CliArguments &arguments)
{
    bool number = true;
    // Without --width the width is 12. toInt clears number for text that is not an integer, so
    // "--width ten" is rejected.
    const int width = arguments.value(QStringLiteral("--width"), QStringLiteral("12")).toInt(&number);
    // Both ends of 0 to 10000 are allowed. For example, 10001 or -1 prints the message and the
    // usage, and returns 64.
    if (!number || width < 0 || width > 10000)
        return wrongUse(QStringLiteral("kwic"),
                        tr("--width takes a number of characters from 0 to 10000, not '%1'.")
                            .arg(arguments.value(QStringLiteral("--width"))));
    const CollectionPaths paths = pathsOf(arguments);
    bool tableFailed = false;
    const std::optional<VariantTable> variants = variantTable(arguments, paths, tableFailed);
    if (tableFailed)
        return 2;
    // --raw keeps cells that could be read as formulas as they are; without it they are quoted.
    const FormulaCells formulas = arguments.has(QStringLiteral("--raw")) ? FormulaCells::Raw : FormulaCells::Quoted;
    const QString &text = arguments.operands.first();
    if (arguments.has(kExtended)) {
        std::shared_ptr<const ExtendedMatcher> extended = readExtendedQuery(text, variants ? &*variants : nullptr);
        // A null matcher means the error was already told on standard error, so only the exit code
        // 2 remains.
        return extended ? kwicCommand(DatabaseLocation::of(paths), ConcordanceQuery::fromExtended(extended), width, formulas,
                                       paths.folder) : 2;
    }
    const Result<ConcordanceQuery> query = ConcordanceQuery::fromQueryText(text, variants ? &*variants : nullptr);
    // A plain query that cannot be built is reported through failed(), which returns 2.
    return query.ok() ? kwicCommand(DatabaseLocation::of(paths), query.value(), width, formulas, paths.folder) : failed(query.failure());
}

// Where else the passage stands, alike enough.
int parallels(const CliArguments &arguments)
{
    ParallelCriteria criteria;
    bool number = true;
    // Without --min-identity the percentage is 70. Values outside 0 to 100, or text that is not a
    // number, are a wrong command line.
    criteria.minIdentity = arguments.value(QStringLiteral("--min-identity"), QStringLiteral("70")).toInt(&number);
    if (!number || criteria.minIdentity < 0 || criteria.minIdentity > 100)
        return wrongUse(QStringLiteral("parallels"), tr("--min-identity takes a percentage from 0 to 100, not '%1'.")
                                                         .arg(arguments.value(QStringLiteral("--min-identity"))));
    // contains() tells an absent option from one given empty. An empty value fails toInt and is
    // rejected, while an absent one leaves ParallelCriteria's own minLength.
    if (arguments.values.contains(QStringLiteral("--min-length"))) {
        criteria.minLength = arguments.value(QStringLiteral("--min-length")).toInt(&number);
        // The upper bound is the longest passage ParallelFinder takes, so the length can never
        // require more than a passage can hold.
        if (!number || criteria.minLength < 1 || criteria.minLength > ParallelFinder::MaxPassage)
            return wrongUse(QStringLiteral("parallels"),
                            tr("--min-length takes a number of characters from 1 to %1, not '%2'.")
                                .arg(ParallelFinder::MaxPassage)
                                .arg(arguments.value(QStringLiteral("--min-length"))));
    }
    const CollectionPaths paths = pathsOf(arguments);
    bool tableFailed = false;
    const std::optional<VariantTable> variants = variantTable(arguments, paths, tableFailed);
    if (tableFailed)
        return 2;
    // The passage operand goes to the command unchanged, with the variant table when one was
    // loaded.
    return parallelsCommand(DatabaseLocation::of(paths), arguments.operands.first(), variants ? &*variants : nullptr,
                            criteria);
}

// How often the query's terms occur in each folder of the collection.
int stats(const CliArguments &arguments)
{
    int depth = -1; // every segment of the folder
    if (arguments.values.contains(QStringLiteral("--depth"))) {
        // number starts false, so nothing passes here unless toInt succeeds.
        bool number = false;
        depth = arguments.value(QStringLiteral("--depth")).toInt(&number);
        // Depth 0 is allowed, and so is any value up to 1000. A non-number, a negative value or
        // 1001 is rejected before the collection is touched.
        if (!number || depth < 0 || depth > 1000)
            return wrongUse(QStringLiteral("stats"), tr("--depth takes a number of folder levels from 0 to 1000, not '%1'.")
                                                         .arg(arguments.value(QStringLiteral("--depth"))));
    }
    const CollectionPaths paths = pathsOf(arguments);
    bool tableFailed = false;
    const std::optional<VariantTable> variants = variantTable(arguments, paths, tableFailed);
    if (tableFailed)
        return 2;
    const QString &text = arguments.operands.first();
    const DatabaseLocation location = DatabaseLocation::of(paths);
    if (arguments.has(kExtended)) {
        std::shared_ptr<const ExtendedMatcher> extended = readExtendedQuery(text, variants ? &*variants : nullptr);
        // The no-result message quotes the trimmed extended query as the user wrote it.
        return extended ? statsCommand(location, ConcordanceQuery::fromExtended(extended), depth,
                                       noResultMessage(trimBlanks(text)), paths.folder)
                        : 2;
    }
    const Result<ConcordanceQuery> query = ConcordanceQuery::fromQueryText(text, variants ? &*variants : nullptr);
    // For a plain query, the no-result message names the terms of the plan built without variants,
    // which may differ from the terms actually searched.
    return query.ok() ? statsCommand(location, query.value(), depth, noResultMessage(buildQuery(trimBlanks(text)).TermsText),
                                     paths.folder)
                      : failed(query.failure());
}

// Makes the folder given by --into (else the programs' own) a collection of
// the sources, or adds them to the one there.
int import(const CliArguments &arguments)
{
    // Without --into the programs' own folder is the target. An explicitly empty --into stays
    // empty and is rejected below.
    const QString into = arguments.value(QStringLiteral("--into"), ProgramFolder());
    const QString encoding = arguments.value(QStringLiteral("--encoding"));
    const QString split = arguments.value(QStringLiteral("--split"), QStringLiteral("auto"));
    if (into.isEmpty())
        return wrongUse(QStringLiteral("import"), tr("--into needs a folder"));
    // An empty --encoding means none was chosen; any other name must be one that TextDecoding
    // knows.
    if (!encoding.isEmpty() && !TextDecoding::isKnownEncoding(encoding))
        return wrongUse(QStringLiteral("import"),
                        tr("unknown encoding %1 (for example UTF-8, GB18030, Big5, Big5-HKSCS, UTF-16LE)").arg(encoding));
    // The text "auto" is the default. Text that SplitRule cannot read leaves no rule, and the
    // command is refused.
    const std::optional<SplitRule> rule = SplitRule::fromText(split);
    if (!rule)
        return wrongUse(QStringLiteral("import"),
                        tr("--split takes auto, none or a regular expression; %1 is none").arg(split));
    // Both the parsed rule and its original text are passed on, so the import can keep or report
    // the text as the user gave it.
    return importCommand(into, encoding, *rule, split, arguments.operands);
}

struct Command {
    // The name, the accepted switches and value options, and the operand range checked by
    // parseCliArguments.
    CliCommandSyntax syntax;
    // The handler, which returns the command's exit code before output is flushed.
    int (*run)(const CliArguments &);
};

// Every command of tamvex-cli, with what it accepts.
const Command kCommands[] = {
    {{QStringLiteral("statement"), {kVariants, kExtended}, {kFolder}, 1, 1}, statement},
    {{QStringLiteral("search"), {kVariants, kExtended}, {kFolder}, 1, 1}, search},
    {{QStringLiteral("index"), {}, {kFolder}, 0, 0}, index},
    {{QStringLiteral("mark"), {kVariants, kExtended}, {kFolder}, 2, 2}, mark},
    {{QStringLiteral("kwic"), {kVariants, kExtended, QStringLiteral("--raw")}, {kFolder, QStringLiteral("--width")}, 1, 1}, kwic},
    {{QStringLiteral("parallels"), {kVariants}, {kFolder, QStringLiteral("--min-identity"), QStringLiteral("--min-length")}, 1, 1},
     parallels},
    {{QStringLiteral("stats"), {kVariants, kExtended}, {kFolder, QStringLiteral("--depth")}, 1, 1}, stats},
    {{QStringLiteral("import"), {}, {QStringLiteral("--into"), QStringLiteral("--encoding"), QStringLiteral("--split")}, 1, -1},
     import},
};
}

int runCliCommand(const QStringList &args)
{
    // With no words at all, only the usage is printed, with exit code 64.
    if (args.isEmpty())
        return usage();
    for (const Command &command : kCommands) {
        // Names are matched exactly and in table order. A word that matches no entry falls through
        // to the usage.
        if (command.syntax.name != args.first())
            continue;
        const CliArguments arguments = parseCliArguments(command.syntax, args.mid(1));
        // A malformed command line is reported before the handler runs, so handlers may rely on
        // their operand counts.
        if (!arguments.error.isEmpty())
            return wrongUse(command.syntax.name, arguments.error);
        // finishOutput can turn a success into 2 when standard output could not be written whole.
        return CliOutput::finishOutput(command.run(arguments));
    }
    return usage();
}
