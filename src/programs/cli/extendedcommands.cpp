/*
 * Reads the extended query language for tamvex-cli. readExtendedQuery trims the query, parses it,
 * then compiles it into a shared matcher, with variants when a table is given. extendedStatement
 * only parses the query and prints its clauses, without compiling. Each of them tells a malformed
 * query on standard error and gives the caller null or exit code 2.
 */
#include "extendedcommands.h"

#include "blanks.h"
#include "clioutput.h"
#include "extendedmatcher.h"
#include "extendedqueryparser.h"
#include "extendedqueryreport.h"
#include "variantquery.h"
#include "varianttable.h"

#include <optional>

namespace {

// The parsed query, or nullopt after telling the reader what is wrong.
std::optional<ExtendedQuery> parsed(const QString &trimmed)
{
    ParsedExtendedQuery read = parseExtendedQuery(trimmed);
    if (!read.ok()) {
        // chopped(1) drops the report's last character before errLine adds its own line break.
        CliOutput::errLine(extendedQueryErrorReport(trimmed, *read.error).chopped(1));
        return std::nullopt;
    }
    return std::move(read.query);
}

QString unitText(const ExtendedUnit &unit, const VariantTable *variants)
{
    // With a table, each term is shown as the set it is searched as; without one, it is shown as
    // written.
    const auto read = [&](const QString &term) { return variants ? variantQueryText(term, *variants) : term; };
    QStringList alternatives;
    for (const ExtendedAlternative &alternative : unit.alternatives) {
        QString text = read(alternative.term);
        for (const QString &exclusion : alternative.exclusions)
            text += QLatin1Char('-') + read(exclusion);
        alternatives << text;
    }
    return alternatives.join(QLatin1Char('|'));
}
}

std::shared_ptr<const ExtendedMatcher> readExtendedQuery(const QString &query, const VariantTable *variants)
{
    const std::optional<ExtendedQuery> read = parsed(trimBlanks(query));
    if (!read)
        return nullptr;
    // Compiling can fail after a successful parse. That failure is reported like any other, and
    // the caller gets null.
    auto matcher = ExtendedMatcher::compile(*read, variants);
    if (!matcher.ok()) {
        CliOutput::errLine(failureReport(matcher.failure()));
        return nullptr;
    }
    return std::make_shared<const ExtendedMatcher>(std::move(matcher).value());
}

int extendedStatement(const QString &query, const VariantTable *variants)
{
    const QString trimmed = trimBlanks(query);
    const std::optional<ExtendedQuery> read = parsed(trimmed);
    if (!read)
        return 2;
    // The first two lines are the word "extended" and the trimmed query.
    QString text = QStringLiteral("extended\n") + trimmed + QLatin1Char('\n');
    for (const ExtendedClause &clause : read->clauses) {
        // Link i stands between units i and i + 1, so a clause has one more unit than links. A
        // negated clause starts with "!".
        QStringList fields{(clause.negated ? QStringLiteral("!") : QString()) + unitText(clause.units.front(), variants)};
        for (std::size_t i = 0; i < clause.links.size(); ++i) {
            const ProximityLink &link = clause.links[i];
            // For example, "a NEAR/3 b" becomes three tab-separated fields: a, NEAR/3 and b.
            fields << (link.kind == Proximity::Near ? QStringLiteral("NEAR/") : QStringLiteral("BEFORE/"))
                    + QString::number(link.distance);
            fields << unitText(clause.units[i + 1], variants);
        }
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    CliOutput::outText(text);
    return 0;
}
