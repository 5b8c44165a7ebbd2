#include "statscommand.h"

#include "clioutput.h"
#include "concordancequery.h"
#include "databaselocation.h"
#include "distribution.h"
#include "indexhint.h"
#include "termindexregistry.h"

#include <QStringEncoder>

namespace {

// A folder's name as one field: a tab or line end in it reads as a blank.
QString field(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return text;
}
}

int statsCommand(const DatabaseLocation &location, const ConcordanceQuery &query, int depth, const QString &noResult,
                 const QString &folder)
{
    // A kept index ("tamvex-cli index") is read when it fits; none is built.
    TermIndexRegistry index(location.tmpFolder, IndexBuilding::OnRequest);
    const DistributionOutcome outcome = readDistribution(location, query, &index, nullptr, DistributionDetail::Groups);
    switch (outcome.end) {
    case DistributionEnd::Failed:
        CliOutput::errLine(failureReport(outcome.failure));
        return 2;
    case DistributionEnd::NoRecords:
        CliOutput::errLine(noResult);
        return 1;
    case DistributionEnd::Cancelled: // no cancel is given: cannot happen
        return 2;
    case DistributionEnd::Counted:
        break;
    }
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    QByteArray text;
    for (const DistributionGroup &group : distributionGroups(outcome.distribution, depth)) {
        text += toUtf8(field(group.group));
        text += '\t' + QByteArray::number(qint64(group.records)) + '\t' + QByteArray::number(qint64(group.hits)) + '\t'
            + QByteArray::number(qint64(group.characters)) + '\n';
    }
    CliOutput::out(text);
    if (!query.hasTerms())
        return 0; // every record: no index is read
    tellWhenUnindexed(stderr, location.database, index, folder);
    return 0;
}
