#include "kwiccommand.h"

#include "clioutput.h"
#include "concordancequery.h"
#include "concordancesource.h"
#include "databaselocation.h"
#include "indexhint.h"
#include "termindexregistry.h"

#include <QCoreApplication>

#include <numeric>

int kwicCommand(const DatabaseLocation &location, const ConcordanceQuery &query, int width, FormulaCells formulas,
                const QString &folder)
{
    // A kept index ("tamvex-cli index") is read when it fits; none is built.
    TermIndexRegistry index(location.tmpFolder, IndexBuilding::OnRequest);
    // Each record's lines are written as they are found: the output is
    // never held whole.
    std::vector<std::uint32_t> order;
    const ConcordanceOutcome outcome
        = streamConcordance(location, query, width, &index, nullptr, [&](const Concordance &one) {
              order.resize(one.lines.size());
              std::iota(order.begin(), order.end(), 0u);
              CliOutput::out(concordanceText(one, order, ConcordanceFormat::Tsv, ConcordanceHeader::None, formulas));
          });
    switch (outcome.end) {
    case ConcordanceEnd::Failed:
        CliOutput::errLine(failureReport(outcome.failure));
        return 2;
    case ConcordanceEnd::NoQuery:
        CliOutput::errLine(QCoreApplication::translate("TamvexCli", "tamvex-cli kwic: the query has no term to look for."));
        return 1;
    case ConcordanceEnd::NoLines:
        CliOutput::errLine(QCoreApplication::translate("TamvexCli", "tamvex-cli kwic: no occurrence of the terms."));
        return 1;
    case ConcordanceEnd::Cancelled: // no cancel is given: cannot happen
        return 2;
    case ConcordanceEnd::Lines:
        break;
    }
    tellWhenUnindexed(stderr, location.database, index, folder);
    return 0;
}
