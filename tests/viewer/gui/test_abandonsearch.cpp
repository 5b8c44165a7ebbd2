// A long search on a real window and a real jst.mdb: the window takes
// events while it runs, Escape or a new search abandons it, closing the
// window ends it, and an abandoned search changes nothing the reader sees.

#include "backgroundsearch.h"
#include "databaselocation.h"
#include "frmtamvexmain.h"
#include "frmtamvexmaintesting.h"
#include "graphicalbutton.h"
#include "messagebox.h"
#include "modtamvex.h"
#include "programfolder.h"
#include "resultgrid.h"
#include "slowdatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// The main window, counting the record displays.
class WatchedMain : public FrmTamvexMain {
public:
    void Grd1_RowColChange() override
    {
        ++displays;
        FrmTamvexMain::Grd1_RowColChange();
    }
    int displays = 0;
};

QStringList historyOf(const QComboBox &box)
{
    QStringList items;
    for (int i = 0; i < box.count(); ++i)
        items << box.itemText(i);
    return items;
}
}

class TestAbandonSearch : public QObject {
    Q_OBJECT
public:
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void escapeAbandonsALongSearch();
    void aNewSearchReplacesALongOne();
    void closingTheWindowEndsALongSearch();
    void aQuickSearchTakesNoEvents();
    void aConcordanceReadIsAbandonedToo();
    void firstRowsShowBeforeTheWholeResult_data();
    void firstRowsShowBeforeTheWholeResult();

private:
    // Starts the slow search with the search button; during it, after a
    // moment, whileWaiting runs from a timer (so the window took events).
    void searchSlowly(const std::function<void()> &whileWaiting);
    void pressEscape();
    QLabel *searchingLabel() const { return m_main->findChild<QLabel *>(QStringLiteral("searching")); }

    QTemporaryDir m_dir;
    QPointer<WatchedMain> m_main;
    QStringList m_messages;
    bool m_timerFired = false;
    bool m_labelShown = false;
};

void TestAbandonSearch::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeSlowDatabase(m_dir.path()));
    // The switches the window remembers start off, whatever a reader left.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path() + QStringLiteral("/settings"));
    setProgramFolderOverride(m_dir.path());
    modTamvex::ConnectionString = modTamvex::makeConnectionString(m_dir.path());
}

void TestAbandonSearch::cleanupTestCase()
{
    setProgramFolderOverride(QString());
    modTamvex::ConnectionString.clear();
}

void TestAbandonSearch::init()
{
    m_messages.clear();
    m_timerFired = false;
    m_labelShown = false;
    MessageBox::setObserver([this](const QString &prompt, const QString &) { m_messages << prompt; });
    m_main = new WatchedMain;
    m_main->Show(); // loads: the list of every record, waited for before the window is on screen
    QVERIFY(QTest::qWaitForWindowExposed(m_main));
    QCOMPARE(m_main->Grd1()->Rows(), SlowRecordCount + 1);
    QVERIFY(!searchingLabel()->isVisible());
}

void TestAbandonSearch::cleanup()
{
    delete m_main;
    MessageBox::setObserver({});
}

void TestAbandonSearch::searchSlowly(const std::function<void()> &whileWaiting)
{
    QTimer::singleShot(BackgroundSearch::PatienceMs + 100, m_main, [this, whileWaiting] {
        m_timerFired = true;
        m_labelShown = searchingLabel()->isVisible();
        whileWaiting();
    });
    m_main->TxtQuery()->setEditText(slowQuery());
    m_main->Command1()->click();
    // The window takes events while the search runs; the checks follow its
    // ending (or the window's).
    QTRY_VERIFY_WITH_TIMEOUT(m_timerFired && (m_main.isNull() || !m_main->isSearching()), 60000);
}

void TestAbandonSearch::pressEscape()
{
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == m_main ? focus : m_main.data(), Qt::Key_Escape);
}

void TestAbandonSearch::escapeAbandonsALongSearch()
{
    ResultGrid &grid = *m_main->Grd1();
    grid.setRow(5);
    const int displays = m_main->displays;
    const QStringList history = historyOf(*m_main->TxtQuery());

    searchSlowly([this] { pressEscape(); });

    QVERIFY(m_timerFired);
    QVERIFY(m_labelShown);
    QVERIFY(!searchingLabel()->isVisible());
    QVERIFY(m_messages.isEmpty());
    // The list, its current row, the page and LastMode are as before.
    QCOMPARE(grid.Rows(), SlowRecordCount + 1);
    QCOMPARE(grid.Row(), 5);
    QCOMPARE(grid.TextMatrix(1, 0), bulkTitle(SlowRecordCount));
    QCOMPARE(FrmTamvexMainTesting::LastMode(m_main), u"mod1"_qs);
    QCOMPARE(m_main->displays, displays);
    // Escape still does what it always does; the abandoned query is not
    // put into the history.
    QTRY_VERIFY(m_main->TxtQuery()->hasFocus());
    QCOMPARE(m_main->TxtQuery()->currentText(), slowQuery());
    QCOMPARE(historyOf(*m_main->TxtQuery()), history);
}

void TestAbandonSearch::aNewSearchReplacesALongOne()
{
    searchSlowly([this] {
        m_main->TxtQuery()->setEditText(quickQuery());
        m_main->Command1()->click();
    });

    QVERIFY(m_timerFired);
    QVERIFY(m_messages.isEmpty());
    const ResultGrid &grid = *m_main->Grd1();
    QCOMPARE(grid.Rows(), 2);
    QCOMPARE(grid.TextMatrix(1, 0), bulkTitle(7));
    QCOMPARE(grid.Row(), 1);
    QCOMPARE(FrmTamvexMainTesting::LastMode(m_main), u"mod3a"_qs);
    QVERIFY(m_main->navigatedPath().endsWith(u"TmpVORNAX.htm"_qs) || m_main->navigatedPath().isEmpty());
    const QStringList history = historyOf(*m_main->TxtQuery());
    QCOMPARE(history.count(quickQuery()), 1);
    QVERIFY(!history.contains(slowQuery()));
}

void TestAbandonSearch::closingTheWindowEndsALongSearch()
{
    searchSlowly([this] { m_main->close(); });

    QVERIFY(m_timerFired);
    QVERIFY(m_messages.isEmpty());
    // The window is unloaded and goes once the search has let go of it.
    QTRY_VERIFY(m_main.isNull());
}

void TestAbandonSearch::aQuickSearchTakesNoEvents()
{
    bool fired = false;
    QTimer::singleShot(0, m_main, [&] { fired = true; });
    m_main->TxtQuery()->setEditText(quickQuery());
    QVERIFY(m_main->RunSearch());
    QVERIFY(!fired);
    QCOMPARE(m_main->Grd1()->Rows(), 2);
    QTRY_VERIFY(fired);
}

// The runner's concordance read (F9), as Escape abandons it: the start call
// returns while it reads, and its report comes as abandoned, within moments.
void TestAbandonSearch::aConcordanceReadIsAbandonedToo()
{
    BackgroundSearch runner;
    QSignalSpy reported(&runner, &BackgroundSearch::concordanceFinished);
    QSignalSpy waiting(&runner, &BackgroundSearch::waitingChanged);
    const quint64 generation = runner.concordance(DatabaseLocation::inFolder(m_dir.path()), slowQuery(), 12, nullptr,
                                                  nullptr, nullptr, BackgroundSearch::Wait::Moment);
    QCOMPARE(reported.size(), 0);
    QVERIFY(runner.isRunning());
    QCOMPARE(waiting.size(), 1);
    QElapsedTimer clock;
    clock.start();
    runner.abandonConcordances();
    QVERIFY(reported.wait(10000));
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(reported.first().at(0).toULongLong(), generation);
    QCOMPARE(reported.first().at(1).value<ConcordanceOutcome>().end, ConcordanceEnd::Cancelled);
    QVERIFY(!runner.isRunning());
    QCOMPARE(waiting.size(), 2);
    QCOMPARE(waiting.last().first().toBool(), false);
}

namespace {
ResultRows bulkRows(int from, int count)
{
    ResultRows rows;
    for (int k = from; k > from - count; --k)
        rows.push_back({bulkTitle(k), QStringLiteral("p%1.htm").arg(k)});
    return rows;
}

// How a search whose first rows are on show ends.
enum class AfterFirstRows { WholeBeginsWithThem, WholeDiffers, Stopped };
}
Q_DECLARE_METATYPE(AfterFirstRows)

void TestAbandonSearch::firstRowsShowBeforeTheWholeResult_data()
{
    QTest::addColumn<AfterFirstRows>("ending");
    QTest::newRow("the rest joins them") << AfterFirstRows::WholeBeginsWithThem;
    QTest::newRow("another whole is shown anew") << AfterFirstRows::WholeDiffers;
    QTest::newRow("stopped: they stay") << AfterFirstRows::Stopped;
}

// The runner hands over the first rows of a long search (while the index
// is being built) before its whole result; here they are handed in as the
// runner would, while the slow search runs.
void TestAbandonSearch::firstRowsShowBeforeTheWholeResult()
{
    QFETCH(AfterFirstRows, ending);
    ResultGrid &grid = *m_main->Grd1();
    const QStringList history = historyOf(*m_main->TxtQuery());
    m_main->TxtQuery()->setEditText(slowQuery());
    m_main->Command1()->click();
    QVERIFY(m_main->isSearching());
    const quint64 generation = FrmTamvexMainTesting::pendingGeneration(m_main);
    BackgroundSearch *runner = FrmTamvexMainTesting::runner(m_main);
    const int displays = m_main->displays;

    Q_EMIT runner->firstRows(generation, SearchOutcome{SearchEnd::Rows, bulkRows(300, 3), {}, {}});
    QCOMPARE(grid.Rows(), 4);
    QCOMPARE(grid.TextMatrix(1, 0), bulkTitle(300));
    QCOMPARE(grid.Row(), 1);
    QVERIFY(m_main->displays > displays); // as a whole result shows it
    QVERIFY(m_main->navigatedPath().endsWith(u"TmpVORNAX.htm"_qs));
    QCOMPARE(FrmTamvexMainTesting::LastMode(m_main), u"mod3a"_qs);
    QCOMPARE(m_main->recordCount()->toolTip(), QString()); // the count is not known yet
    QVERIFY(m_main->isSearching());
    grid.setRow(2); // the reader goes on meanwhile
    const int shown = m_main->displays;

    switch (ending) {
    case AfterFirstRows::WholeBeginsWithThem:
        Q_EMIT runner->finished(generation, SearchOutcome{SearchEnd::Rows, bulkRows(300, 50), {}, {}});
        QCOMPARE(grid.Rows(), 51);
        QCOMPARE(grid.TextMatrix(50, 0), bulkTitle(251));
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(m_main->displays, shown); // the page on show stays
        QCOMPARE(m_main->recordCount()->toolTip(), FrmTamvexMain::tr("%L1 records for «%2»").arg(50).arg(slowQuery()));
        QCOMPARE(historyOf(*m_main->TxtQuery()).count(slowQuery()), 1);
        break;
    case AfterFirstRows::WholeDiffers:
        Q_EMIT runner->finished(generation, SearchOutcome{SearchEnd::Rows, bulkRows(200, 5), {}, {}});
        QCOMPARE(grid.Rows(), 6);
        QCOMPARE(grid.TextMatrix(1, 0), bulkTitle(200));
        QCOMPARE(grid.Row(), 1);
        QVERIFY(m_main->displays > shown);
        QCOMPARE(m_main->recordCount()->toolTip(), FrmTamvexMain::tr("%L1 records for «%2»").arg(5).arg(slowQuery()));
        break;
    case AfterFirstRows::Stopped:
        pressEscape();
        QTRY_VERIFY_WITH_TIMEOUT(!FrmTamvexMainTesting::runner(m_main)->isRunning(), 60000);
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(m_main->displays, shown);
        QCOMPARE(m_main->recordCount()->toolTip(),
                 FrmTamvexMain::tr("%L1 records so far for «%2»: the search was stopped").arg(3).arg(slowQuery()));
        QCOMPARE(historyOf(*m_main->TxtQuery()), history);
        break;
    }
    QVERIFY(!m_main->isSearching());
    QVERIFY(m_messages.isEmpty());
}

QTEST_MAIN(TestAbandonSearch)
#include "test_abandonsearch.moc"
