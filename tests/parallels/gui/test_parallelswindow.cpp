// The parallels window on the sample collection, as a reader uses it: a
// passage selected in the page and F12, the list with its alignment, the
// jump to the record with the found span as the page's current hit, the
// orders, the export, a passage refused, an abandoned search.
#include "mainwindowfixture.h"

#include "frmparallels.h"
#include "pagehitview.h"
#include "parallelactions.h"
#include "parallelsmodel.h"
#include "parallelsrunner.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTableView>

using namespace Qt::StringLiterals;

class TestParallelsWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void f12LooksForTheSelectionAndEnterShowsTheSpan();
    void typedPassagesOrdersAndExport();
    void anAbandonedSearchReportsNothing();
    void aLongPassageKeepsTheWindowOnTheScreen();

private:
    // Makes the record of page htm current and selects text in its page.
    bool selectInRecord(const QString &htm, const QString &text);
    FrmParallels *waitForWindow();
    // Selects passage in the first record's page and presses F12, as a
    // reader does: the window once its search has ended, or nullptr.
    FrmParallels *openOnSelection(const QString &passage);

    std::unique_ptr<MainWindowFixture> m_fixture;
    FrmTamvexMain *m_main = nullptr;
};

void TestParallelsWindow::init()
{
    m_fixture = std::make_unique<MainWindowFixture>();
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
    QVERIFY(FrmTamvexMainTesting::waitForSearch(m_main));
    m_main->addPageAction(ParallelActions::install(m_main));
    // The key is the window's: it acts while the window is the active one.
    m_main->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestParallelsWindow::cleanup()
{
    m_fixture.reset();
    m_main = nullptr;
}

bool TestParallelsWindow::selectInRecord(const QString &htm, const QString &text)
{
    for (int row = 1; row < m_main->Grd1()->Rows(); ++row)
        if (m_main->Grd1()->TextMatrix(row, 1) == htm) {
            m_main->Grd1()->setRow(row);
            break;
        }
    if (!MainWindowFixture::waitForPage(m_main))
        return false;
    // The first text node holding it, selected as a reader's drag would.
    const QString script = uR"(
        (function (wanted) {
            const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT);
            for (let node = walker.nextNode(); node; node = walker.nextNode()) {
                const at = node.data.indexOf(wanted);
                if (at < 0) continue;
                const range = document.createRange();
                range.setStart(node, at);
                range.setEnd(node, at + wanted.length);
                window.getSelection().removeAllRanges();
                window.getSelection().addRange(range);
                return true;
            }
            return false;
        })('%1'))"_s.arg(text);
    return MainWindowFixture::evaluate(m_main, script).toBool();
}

FrmParallels *TestParallelsWindow::waitForWindow()
{
    auto *window = m_main->findChild<FrmParallels *>();
    if (!window)
        return nullptr;
    QSignalSpy ended(window, &FrmParallels::searchEnded);
    if (window->isSearching() && !ended.wait(20000))
        return nullptr;
    return window;
}

FrmParallels *TestParallelsWindow::openOnSelection(const QString &passage)
{
    if (!selectInRecord(u"books\\shanghan\\p001.htm"_s, passage)
        || !QTest::qWaitFor([&] { return m_main->LblDesc()->selectedText() == passage; }))
        return nullptr;
    QTest::keyClick(m_main->Grd1(), Qt::Key_F12);
    return waitForWindow();
}

void TestParallelsWindow::f12LooksForTheSelectionAndEnterShowsTheSpan()
{
    const QString passage = u"太陽之為病，脈浮，頭痛，身發熱而惡寒"_s;
    FrmParallels *window = openOnSelection(passage);
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QCOMPARE(window->passageBox()->text(), passage);
    const ParallelsModel *model = window->model();
    QVERIFY(model->rowCount() >= 1);
    // The passage's own place: first, exact, flagged, every column plain.
    const Parallel *own = model->parallelAt(0);
    QCOMPARE(own->htm, u"books\\shanghan\\p001.htm"_s);
    QVERIFY(own->exact);
    QCOMPARE(own->identity, 100);
    QCOMPARE(own->text, passage);
    QVERIFY(model->data(model->index(0, ParallelsModel::TitleColumn), Qt::DisplayRole).toString().contains(own->subject));
    QVERIFY(!model->data(model->index(0, ParallelsModel::AlignmentColumn), ParallelsModel::HtmlRole).toString().contains(u"<span"_s));
    QVERIFY(window->countLabel()->text().contains(QString::number(model->rowCount())));

    // Enter on a row shows its record with the span as the current hit, and
    // makes its row of the list current.
    const int listRow = m_main->Grd1()->Row();
    m_main->Grd1()->setRow(listRow == 1 ? 2 : 1);
    QVERIFY(MainWindowFixture::waitForPage(m_main));
    QSignalSpy shown(m_main->pageHits(), &PageHitView::shown);
    window->parallelList()->setCurrentIndex(model->index(0, 0));
    QTest::keyClick(window->parallelList(), Qt::Key_Return);
    QCOMPARE(m_main->navigatedPath(), FrmTamvexMainTesting::TempPagePath(m_main));
    QVERIFY(shown.size() > 0 || shown.wait(10000));
    const PageHits &hits = m_main->pageHits()->hits();
    QVERIFY(hits.count() >= 1);
    QCOMPARE(hits.current(), 0);
    QCOMPARE(hits.hit(0).text, passage);
    QCOMPARE(m_main->Grd1()->Row(), listRow);
}

void TestParallelsWindow::typedPassagesOrdersAndExport()
{
    QTest::keyClick(m_main->Grd1(), Qt::Key_F12);
    auto *window = m_main->findChild<FrmParallels *>();
    QVERIFY(window);
    // The key again: the same window.
    QTest::keyClick(m_main->Grd1(), Qt::Key_F12);
    QCOMPARE(m_main->findChildren<FrmParallels *>().size(), 1);
    // No selection: the window waits for a passage; a short one is refused.
    QVERIFY(!window->isSearching());
    window->passageBox()->setText(u"「太陽」"_s);
    QTest::keyClick(window->passageBox(), Qt::Key_Return);
    QVERIFY(!window->isSearching());
    QVERIFY2(window->countLabel()->text().contains(u"4"_s), qPrintable(window->countLabel()->text()));
    // A looser search finds more than the own place; each order holds.
    window->identityBox()->setValue(40);
    window->passageBox()->setText(u"發熱惡寒，頭痛"_s);
    QTest::keyClick(window->passageBox(), Qt::Key_Return);
    QVERIFY(waitForWindow());
    const ParallelsModel *model = window->model();
    QVERIFY2(model->rowCount() >= 2, qPrintable(window->countLabel()->text()));
    const auto ordered = [model](auto before) {
        for (int i = 1; i < model->rowCount(); ++i)
            if (before(*model->parallelAt(i), *model->parallelAt(i - 1)))
                return false;
        return true;
    };
    QVERIFY(ordered([](const Parallel &a, const Parallel &b) { return a.score > b.score; }));
    window->sortBox()->setCurrentIndex(window->sortBox()->findData(int(ParallelSort::Identity)));
    QVERIFY(ordered([](const Parallel &a, const Parallel &b) { return a.identity > b.identity; }));
    window->sortBox()->setCurrentIndex(window->sortBox()->findData(int(ParallelSort::Title)));
    QCOMPARE(model->sort(), ParallelSort::Title);
    // The export holds the rows in view order under a header in the
    // reader's language.
    const QString path = m_fixture->folder() + u"/parallels.csv"_s;
    QVERIFY(window->exportTo(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), model->rowCount() + 1);
    QVERIFY(lines.at(1).startsWith(model->parallelAt(0)->subject));
    // An export that cannot be written is told.
    QVERIFY(!window->exportTo(m_fixture->folder() + u"/no/such/folder/p.tsv"_s));
    QCOMPARE(m_fixture->messages.size(), 1);
}

void TestParallelsWindow::anAbandonedSearchReportsNothing()
{
    ParallelsRunner runner;
    QSignalSpy found(&runner, &ParallelsRunner::found), finished(&runner, &ParallelsRunner::finished);
    runner.start(m_main->collectionLocation(), u"太陽之為病脈浮"_s, nullptr, {}, m_main->termIndex());
    runner.abandon();
    QVERIFY(!runner.isRunning());
    const quint64 second = runner.start(m_main->collectionLocation(), u"太陽之為病脈浮"_s, nullptr, {}, nullptr);
    QVERIFY(finished.wait(20000));
    QTest::qWait(200);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toULongLong(), second);
    for (const QList<QVariant> &report : found)
        QCOMPARE(report.first().toULongLong(), second);
    // Closing the main window stops the window's worker before its index goes.
    QTest::keyClick(m_main->Grd1(), Qt::Key_F12);
    m_main->Unload();
    QCOMPARE(Forms::loadedCount(), 0);
}

// The messages quote the passage: a long one must not make the window wider
// than the screen (where its buttons could not be reached).
void TestParallelsWindow::aLongPassageKeepsTheWindowOnTheScreen()
{
    const QString passage = u"太陽之為病，脈浮，頭痛，身發熱而惡寒"_s;
    FrmParallels *window = openOnSelection(passage);
    QVERIFY(window);
    QString longPassage;
    while (longPassage.size() < 150)
        longPassage += passage;
    window->passageBox()->setText(longPassage);
    QSignalSpy ended(window, &FrmParallels::searchEnded);
    QTest::keyClick(window->passageBox(), Qt::Key_Return);
    QVERIFY(ended.count() > 0 || ended.wait(20000));
    QVERIFY2(window->minimumSizeHint().width() <= window->screen()->availableGeometry().width(),
             qPrintable(window->countLabel()->text()));
}

QTEST_MAIN(TestParallelsWindow)
#include "test_parallelswindow.moc"
