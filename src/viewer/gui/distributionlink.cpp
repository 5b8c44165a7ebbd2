#include "distributionlink.h"

#include "backgroundsearch.h"
#include "concordancequery.h"
#include "distribution.h"
#include "frmdistribution.h"
#include "listedsearch.h"
#include "listnarrowing.h"
#include "messagebox.h"

DistributionLink::DistributionLink(QWidget *owner, BackgroundSearch *runner, ListNarrowing *narrowing, Hooks hooks)
    : QObject(owner), m_owner(owner), m_runner(runner), m_narrowing(narrowing), m_hooks(std::move(hooks))
{
    connect(m_runner, &BackgroundSearch::readFinished, this, &DistributionLink::finished);
}

DistributionLink::~DistributionLink() = default;

void DistributionLink::open()
{
    if (!m_window) {
        m_window = new FrmDistribution(m_owner);
        connect(m_window, &FrmDistribution::abandonWanted, m_runner, &BackgroundSearch::abandonReads);
        connect(m_window, &FrmDistribution::narrowWanted, m_narrowing, &ListNarrowing::narrow);
    }
    read(FrmDistribution::Tell::ByMessage);
}

void DistributionLink::follow()
{
    // A read still under way for F10 is for the newly listed search now.
    if (m_window && (m_window->isVisible() || m_pending))
        read(m_pending ? m_pending->tell : FrmDistribution::Tell::InWindow);
}

void DistributionLink::unload()
{
    m_pending.reset();
    if (m_window)
        m_window->Unload();
}

void DistributionLink::read(FrmDistribution::Tell tell)
{
    const ListedSearch &listed = m_hooks.listed();
    std::shared_ptr<const ConcordanceQuery> query;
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
    m_runner->abandonReads(); // the reader's previous wish
    auto outcome = std::make_shared<DistributionOutcome>();
    m_pending = Pending{m_runner->nextGeneration(), tell, listed.query, outcome};
    m_window->beginRead(listed.query);
    const DatabaseLocation location = m_hooks.location();
    TermIndexRegistry *index = m_hooks.index();
    m_runner->read([location, query, index, outcome](const std::atomic<bool> *cancel) {
        *outcome = readDistribution(location, *query, index, cancel);
    }, m_hooks.onScreen() ? BackgroundSearch::Wait::Moment : BackgroundSearch::Wait::ToTheEnd);
}

void DistributionLink::finished(quint64 generation, bool abandoned)
{
    if (!m_pending || m_pending->generation != generation || !m_window)
        return;
    const Pending done = std::move(*m_pending);
    m_pending.reset();
    if (abandoned) {
        m_window->endRead();
        return;
    }
    m_window->showRead(done.query, *done.outcome, done.tell);
}
