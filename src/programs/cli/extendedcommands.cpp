#include "extendedcommands.h"

#include "blanks.h"
#include "concordanceexport.h"
#include "concordanceorder.h"
#include "concordancequery.h"
#include "concordancesource.h"
#include "databaselocation.h"
#include "extendedmatcher.h"
#include "extendedqueryparser.h"
#include "extendedqueryreport.h"
#include "extendedsearch.h"
#include "termindexregistry.h"
#include "variantquery.h"
#include "varianttable.h"

#include <QCoreApplication>
#include <QStringEncoder>

#include <cstdio>
#include <memory>

namespace {

void writeUtf8(std::FILE *out, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), out);
}

// The parsed query, or nullopt after telling the reader what is wrong.
std::optional<ExtendedQuery> parsed(const QString &trimmed)
{
    ParsedExtendedQuery read = parseExtendedQuery(trimmed);
    if (!read.ok()) {
        writeUtf8(stderr, extendedQueryErrorReport(trimmed, *read.error));
        return std::nullopt;
    }
    return std::move(read.query);
}

std::shared_ptr<const ExtendedMatcher> matcherOf(const ExtendedQuery &query, const VariantTable *variants)
{
    auto matcher = ExtendedMatcher::compile(query, variants);
    if (!matcher.ok()) {
        writeUtf8(stderr, failureReport(matcher.failure()) + QLatin1Char('\n'));
        return nullptr;
    }
    return std::make_shared<const ExtendedMatcher>(std::move(matcher).value());
}

QString unitText(const ExtendedUnit &unit, const VariantTable *variants)
{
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

int extendedStatement(const QString &query, const VariantTable *variants)
{
    // The reading of the query: one line a clause, its units and operators
    // between tabs, terms as searched (with variants, as the sets they
    // become); "!" before a clause that must not hold.
    const QString trimmed = trimBlanks(query);
    const std::optional<ExtendedQuery> read = parsed(trimmed);
    if (!read)
        return 2;
    QString text = QStringLiteral("extended\n") + trimmed + QLatin1Char('\n');
    for (const ExtendedClause &clause : read->clauses) {
        QStringList fields{(clause.negated ? QStringLiteral("!") : QString()) + unitText(clause.units.front(), variants)};
        for (std::size_t i = 0; i < clause.links.size(); ++i) {
            const ProximityLink &link = clause.links[i];
            fields << (link.kind == Proximity::Near ? QStringLiteral("NEAR/") : QStringLiteral("BEFORE/"))
                    + QString::number(link.distance);
            fields << unitText(clause.units[i + 1], variants);
        }
        text += fields.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    writeUtf8(stdout, text);
    return 0;
}

int extendedSearch(const QString &query, const QString &programFolder, const VariantTable *variants)
{
    const QString trimmed = trimBlanks(query);
    const std::optional<ExtendedQuery> read = parsed(trimmed);
    if (!read)
        return 2;
    const auto matcher = matcherOf(*read, variants);
    if (!matcher)
        return 2;
    const DatabaseLocation location = DatabaseLocation::inFolder(programFolder);
    // As the plain search: a kept index when there is one, else a scan.
    TermIndexRegistry index(location.tmpFolder, IndexBuilding::OnRequest);
    const SearchOutcome outcome = runExtendedSearch(*matcher, trimmed, location, &index);
    switch (outcome.end) {
    case SearchEnd::Failed:
        writeUtf8(stderr, failureReport(outcome.failure) + QLatin1Char('\n'));
        return 2;
    case SearchEnd::NoRows:
        writeUtf8(stderr, outcome.message + QLatin1Char('\n'));
        return 1;
    case SearchEnd::Cancelled:
        return 130;
    case SearchEnd::Rows:
        break;
    }
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    QByteArray block;
    for (const ResultRow &row : outcome.rows) {
        block += toUtf8(row.subject) + '\t' + toUtf8(row.htm) + '\n';
        if (block.size() >= (1 << 16)) {
            std::fwrite(block.constData(), 1, std::size_t(block.size()), stdout);
            block.clear();
        }
    }
    std::fwrite(block.constData(), 1, std::size_t(block.size()), stdout);
    return 0;
}

int extendedKwic(const QString &query, const QString &programFolder, int width, const VariantTable *variants)
{
    const QString trimmed = trimBlanks(query);
    const std::optional<ExtendedQuery> read = parsed(trimmed);
    if (!read)
        return 2;
    const auto matcher = matcherOf(*read, variants);
    if (!matcher)
        return 2;
    const DatabaseLocation location = DatabaseLocation::inFolder(programFolder);
    TermIndexRegistry index(location.tmpFolder, IndexBuilding::OnRequest);
    const ConcordanceOutcome outcome = readConcordance(location, ConcordanceQuery::fromExtended(matcher), width, &index);
    switch (outcome.end) {
    case ConcordanceEnd::Failed:
        writeUtf8(stderr, failureReport(outcome.failure) + QLatin1Char('\n'));
        return 2;
    case ConcordanceEnd::NoQuery:
        writeUtf8(stderr, QCoreApplication::translate("TamvexCli", "tamvex-cli kwic: the query has no term to look for.\n"));
        return 1;
    case ConcordanceEnd::NoLines:
        writeUtf8(stderr, QCoreApplication::translate("TamvexCli", "tamvex-cli kwic: no occurrence of the terms.\n"));
        return 1;
    case ConcordanceEnd::Lines:
        break;
    }
    const Concordance &concordance = outcome.concordance;
    const QByteArray text = concordanceText(concordance, sortedLines(concordance, ConcordanceSort::ResultOrder),
                                            ConcordanceFormat::Tsv, false);
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    return 0;
}
