/*
 * Ties the distribution window to the background runner. read() builds a concordance query from
 * the listed search, starts a distribution read, and records it in m_pending under the generation
 * the runner will give it. finished() matches that generation, reorders the list when asked, and
 * hands the outcome to the window. searchWithin() records its search in m_within, and
 * withinFinished() narrows the list with its rows. Reports for any other generation are ignored.
 */
#include "distributionlink.h"

#include "backgroundsearch.h"
#include "concordancequery.h"
#include "distribution.h"
#include "extendedmatcher.h"
#include "extendedqueryparser.h"
#include "extendedswitch.h"
#include "listedsearch.h"
#include "listnarrowing.h"
#include "messagebox.h"
#include "resultgrid.h"
#include "searchrun.h"
#include "variantplan.h"

#include <QSettings>

namespace {
// The user's settings, where the variant switch keeps its own.
QSettings userSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamvex"), QStringLiteral("Tamvex"));
}
}

DistributionLink::DistributionLink(QWidget *owner, BackgroundSearch *runner, ListNarrowing *narrowing, Hooks hooks)
    : QObject(owner), m_owner(owner), m_runner(runner), m_narrowing(narrowing), m_hooks(std::move(hooks))
{
    connect(m_runner, &BackgroundSearch::readFinished, this, &DistributionLink::finished);
    connect(m_runner, &BackgroundSearch::finished, this, &DistributionLink::withinFinished);
    // Only Hits or Density are taken from the setting; any other stored value leaves the order
    // Specified.
    const int kept = userSettings().value(QLatin1String(OrderSettingsKey), int(ListOrdering::Specified)).toInt();
    if (kept == int(ListOrdering::Hits) || kept == int(ListOrdering::Density))
        m_ordering = ListOrdering(kept);
}

DistributionLink::~DistributionLink() = default;

void DistributionLink::open()
{
    if (!m_window) {
        // Made on first open only. m_window is a QPointer, so it reads null once the window has
        // been deleted.
        m_window = new FrmDistribution(m_owner);
        m_window->setOrdering(int(m_ordering));
        connect(m_window, &FrmDistribution::abandonWanted, m_runner, &BackgroundSearch::abandonReads);
        connect(m_window, &FrmDistribution::narrowWanted, m_narrowing, &ListNarrowing::narrow);
        connect(m_window, &FrmDistribution::orderingChosen, this,
                [this](int ordering) { setOrdering(ListOrdering(ordering)); });
        connect(m_window, &FrmDistribution::searchWithinWanted, this, &DistributionLink::searchWithin);
    }
    read(FrmDistribution::Tell::ByMessage);
}

void DistributionLink::follow()
{
    // A read still under way for F10 is for the newly listed search now.
    std::optional<FrmDistribution::Tell> tell;
    // A visible window, or a window read still pending, needs a new read. The pending read's own
    // tell wins, so a window opened by F10 is still told as it expects.
    if (m_window && (m_window->isVisible() || (m_pending && m_pending->tell)))
        tell = m_pending && m_pending->tell ? *m_pending->tell : FrmDistribution::Tell::InWindow;
    // With no window to tell, a read is still needed for a list ordered by hits. Otherwise the
    // pending entry is dropped, and a report still to come finds nothing and is ignored.
    if (tell || m_ordering != ListOrdering::Specified)
        read(tell);
    else
        m_pending.reset();
}

void DistributionLink::unload()
{
    m_pending.reset();
    m_within.reset();
    if (m_window)
        m_window->Unload();
}

void DistributionLink::setOrdering(ListOrdering ordering)
{
    m_ordering = ordering;
    userSettings().setValue(QLatin1String(OrderSettingsKey), int(ordering));
    if (m_window)
        m_window->setOrdering(int(ordering));
    // The search's own order needs no read of hits, so the list is reordered at once with an empty
    // order.
    if (ordering == ListOrdering::Specified)
        m_narrowing->reorder({});
    else
        read(std::nullopt);
}

QString DistributionLink::orderNote() const
{
    switch (m_ordering) {
    case ListOrdering::Hits:
        return tr(" · by hits");
    case ListOrdering::Density:
        return tr(" · by hits per 10,000 characters");
    case ListOrdering::Specified:
        break;
    }
    return QString();
}

void DistributionLink::read(std::optional<FrmDistribution::Tell> tell)
{
    const ListedSearch &listed = m_hooks.listed();
    std::shared_ptr<const ConcordanceQuery> query;
    // On a query that fails to parse, the message is shown and the previous pending read is
    // neither abandoned nor forgotten.
    if (listed.extended) {
        query = std::make_shared<const ConcordanceQuery>(ConcordanceQuery::fromExtended(listed.extended));
    } else {
        Result<ConcordanceQuery> read = ConcordanceQuery::fromQueryText(listed.query, listed.variants);
        if (!read.ok()) {
            MessageBox::showFailure(read.failure());
            return;
        }
        query = std::make_shared<const ConcordanceQuery>(std::move(read).value());
    }
    if (m_pending && m_pending->tell && !tell)
        tell = m_pending->tell; // a window still waiting for its read gets this one
    // Cancels every run started by read() on the runner, not only this link's.
    m_runner->abandonReads(); // the reader's previous wish
    m_pending.reset();
    if (!tell && !query->hasTerms())
        return; // a list of every record has no hits to order it by
    auto outcome = std::make_shared<DistributionOutcome>();
    // Recorded before the read starts, since its report can arrive inside the read call itself.
    m_pending = Pending{m_runner->nextGeneration(), tell, m_ordering, listed.query, outcome};
    // Told before the read starts, for the same reason.
    if (tell)
        m_window->beginRead(listed.query);
    const DatabaseLocation location = m_hooks.location();
    TermIndexRegistry *index = m_hooks.index();
    // The tree needs no order of the records: they are counted as read,
    // unless the list is to be ordered by them.
    const DistributionDetail detail
        = m_ordering == ListOrdering::Specified ? DistributionDetail::Groups : DistributionDetail::Records;
    // The worker gets copies and shared pointers, so the query and outcome outlive any reset of
    // m_pending.
    m_runner->read([location, query, index, outcome, detail](const std::atomic<bool> *cancel) {
        *outcome = readDistribution(location, *query, index, cancel, detail);
    }, BackgroundSearch::Wait::Moment); // never held up: the load step's list waits for no order
}

void DistributionLink::finished(quint64 generation, bool abandoned)
{
    if (!m_pending || m_pending->generation != generation)
        return;
    // Cleared first, so isReading() is already false while the list and window are updated.
    const Pending done = std::move(*m_pending);
    m_pending.reset();
    if (abandoned) {
        if (done.tell && m_window)
            m_window->endRead();
        return;
    }
    // A read is applied only when it was for an order, that order is still current, and the
    // counting completed. A read overtaken by a change of order leaves the list alone.
    if (done.ordering != ListOrdering::Specified && done.ordering == m_ordering
        && done.outcome->end == DistributionEnd::Counted)
        m_narrowing->reorder(listOrder(done.outcome->distribution, m_narrowing->listedRows(), done.ordering));
    if (done.tell && m_window)
        m_window->showRead(done.query, *done.outcome, *done.tell);
}

void DistributionLink::searchWithin(const QString &text)
{
    const ListedSearch &listed = m_hooks.listed();
    const QString query = trimBlanks(text);
    const DatabaseLocation location = m_hooks.location();
    TermIndexRegistry *index = m_hooks.index();
    // The generation the coming search will get; any parse or compile failure below clears it
    // again.
    m_within = Within{m_runner->nextGeneration(), query};
    // Read as the listed search was read: its variant table, its language.
    if (listed.extended) {
        const ParsedExtendedQuery parsed = parseExtendedQuery(query);
        if (!parsed.ok()) {
            m_within.reset();
            MessageBox::show(parsed.error->message);
            return;
        }
        Result<ExtendedMatcher> matcher = ExtendedMatcher::compile(parsed.query, listed.variants);
        if (!matcher.ok()) {
            m_within.reset();
            MessageBox::showFailure(matcher.failure());
            return;
        }
        // An extended listed search is searched again as an extended job, with the listed search's
        // variant table.
        m_runner->search(ExtendedSwitch::search(std::make_shared<const ExtendedMatcher>(std::move(matcher).value()), query,
                                                location, index),
                         BackgroundSearch::Wait::Moment);
        return;
    }
    // A plain search uses the variant plan only when the listed search had a variant table.
    const QueryPlan plan = listed.variants ? buildVariantQuery(query, *listed.variants) : buildQuery(query);
    m_runner->search(plan, location, index, BackgroundSearch::Wait::Moment);
}

void DistributionLink::withinFinished(quint64 generation, const SearchOutcome &outcome)
{
    if (!m_within || m_within->generation != generation)
        return;
    const Within done = std::move(*m_within);
    m_within.reset();
    // Only an abandoned search ends silently; failure and no rows are told, and rows go on to
    // narrow the list.
    switch (outcome.end) {
    case SearchEnd::Cancelled:
        return;
    case SearchEnd::Failed:
        MessageBox::showFailure(outcome.failure);
        return;
    case SearchEnd::NoRows:
        MessageBox::show(outcome.message);
        return;
    case SearchEnd::Rows:
        break;
    }
    // A false return from searchWithin leaves the list as it was, and the reader is told why.
    if (!m_narrowing->searchWithin(outcome.rows, done.query))
        MessageBox::show(tr("None of the listed records holds «%1».").arg(done.query));
}
