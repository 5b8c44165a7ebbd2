/*
 * Tests the folder distribution window against a real main window opened by MainWindowFixture.
 * Each test searches as a reader does, waits for the search and then for the distribution link's
 * read, and checks the window's tree, its sorting, its export, narrowing the result list by folder
 * or by a second query, ordering by hits, and abandoning a read. Expected values come from
 * readConcordance and runSearch run directly on the fixture's folder, not from the window, so a
 * wrong window can't agree with itself. Each test gets its own fixture and main window from init.
 */
#include "mainwindowfixture.h"

#include "backgroundsearch.h"
#include "concordancesource.h"
#include "databaselocation.h"
#include "distributionlink.h"
#include "frmdistribution.h"
#include "listnarrowing.h"
#include "listordering.h"
#include "queryplan.h"
#include "searchrun.h"

#include <QComboBox>
#include <QLineEdit>

#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QThread>
#include <QTreeView>

class TestDistributionWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void f10ShowsTheTreeOfTheListedSearch();
    void everyColumnSorts_data();
    void everyColumnSorts();
    void exportWritesTheTreeAsShown();
    void chosenFoldersNarrowTheListUntilTheChipGoes();
    void anOpenWindowFollowsTheListedSearch();
    void searchWithinListsTheConjunction();
    void orderByHitsIsKeptAndFollowsNewSearches();
    void escapeAbandonsARead();

private:
    // Leaves m_window set to the window the link opened; it is null when F10 opened none, which
    // the callers' QVERIFY catches.
    FrmDistribution *distributionOf(const QString &query);
    QStringList listedPages() const;
    // Only valid after distributionOf has set m_window.
    QStandardItemModel *model() const { return m_window->model(); }

    std::unique_ptr<MainWindowFixture> m_fixture;
    FrmTamvexMain *m_main = nullptr;
    // Set by distributionOf and cleared in cleanup along with the fixture, so a test never reaches
    // an earlier test's window through it.
    FrmDistribution *m_window = nullptr;
};

void TestDistributionWindow::init()
{
    // A fresh fixture per test, so each test starts from a newly opened main window.
    m_fixture = std::make_unique<MainWindowFixture>();
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
}

void TestDistributionWindow::cleanup()
{
    // The fixture goes first; the raw pointers are cleared after it so none is left pointing into
    // it.
    m_fixture.reset();
    m_main = nullptr;
    m_window = nullptr;
}

// Searches with Enter, then F10 in the result list, as a reader does.
FrmDistribution *TestDistributionWindow::distributionOf(const QString &query)
{
    m_main->TxtQuery()->setEditText(query);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    // F10 must follow the search's ending: before it, the grid still lists the previous result.
    FrmTamvexMainTesting::waitForSearch(m_main);
    QTest::keyClick(m_main->Grd1(), Qt::Key_F10);
    // The read behind the window runs after F10 returns; this polls for up to 6000 × 10 ms, that
    // is 60 s.
    for (int i = 0; i < 6000 && m_main->distribution()->isReading(); ++i)
        QTest::qWait(10);
    m_window = m_main->distribution()->window();
    return m_window;
}

QStringList TestDistributionWindow::listedPages() const
{
    QStringList pages;
    // Row 0 is the header, so records start at row 1; column 1 holds each record's page path.
    for (int row = 1; row < m_main->Grd1()->Rows(); ++row)
        pages << m_main->Grd1()->TextMatrix(row, 1);
    return pages;
}

void TestDistributionWindow::f10ShowsTheTreeOfTheListedSearch()
{
    QVERIFY(distributionOf(u"桂枝"_qs));
    QVERIFY(m_window->isVisible());
    // Rows() counts the header row too, hence the minus one.
    const int listed = m_main->Grd1()->Rows() - 1;
    QVERIFY(listed > 3);
    // The totals: the listed records, the concordance's lines, the folders.
    const ConcordanceOutcome lines = readConcordance(DatabaseLocation::inFolder(m_fixture->folder()), u"桂枝"_qs, 1);
    QSet<QString> folders;
    for (const QString &page : listedPages())
        folders.insert(page.section(QLatin1Char('\\'), 0, -2));
    QStringList numbers;
    // Takes the label's numbers in order and drops grouping commas ("1,234" becomes "1234"); the
    // label must show exactly three: records, concordance lines, folders.
    for (const QRegularExpressionMatch &m : QRegularExpression(u"[0-9][0-9,]*"_qs).globalMatch(m_window->summaryLabel()->text()))
        numbers << m.captured().remove(QLatin1Char(','));
    QCOMPARE(numbers, (QStringList{QString::number(listed), QString::number(lines.concordance.occurrences),
                                   QString::number(folders.size())}));
    // The top level adds up to the list; books holds its two books.
    int records = 0;
    QStringList top;
    for (int row = 0; row < model()->rowCount(); ++row) {
        // SortRole carries the raw count; the top-level counts adding up to the list means each
        // record is counted under exactly one top-level folder.
        records += model()->item(row, FrmDistribution::RecordsColumn)->data(FrmDistribution::SortRole).toInt();
        top << model()->item(row, FrmDistribution::FolderColumn)->data(FrmDistribution::FolderRole).toString();
    }
    QCOMPARE(records, listed);
    // The empty folder name stands for the pages that sit at the top, outside any folder.
    QVERIFY2(top.contains(u"books"_qs) && top.contains(QString()), qPrintable(top.join(u","_qs)));
    QStandardItem *books = model()->item(int(top.indexOf(u"books"_qs)), FrmDistribution::FolderColumn);
    QStringList children;
    for (int row = 0; row < books->rowCount(); ++row)
        children << books->child(row, FrmDistribution::FolderColumn)->text();
    children.sort();
    QCOMPARE(children, (QStringList{u"books\\jingui"_qs, u"books\\shanghan"_qs}));
    // Opened by F10, the window hands the focus to its tree.
    QCOMPARE(m_window->focusWidget(), m_window->folderTree());
}

void TestDistributionWindow::everyColumnSorts_data()
{
    QTest::addColumn<int>("column");
    // One data row per column, from FolderColumn up to ColumnCount - 1.
    for (int column = FrmDistribution::FolderColumn; column < FrmDistribution::ColumnCount; ++column)
        QTest::addRow("column %d", column) << column;
}

void TestDistributionWindow::everyColumnSorts()
{
    QFETCH(int, column);
    QVERIFY(distributionOf(u"桂枝"_qs));
    QHeaderView *header = m_window->folderTree()->header();
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        // Setting the indicator is what sorts the tree here; only the top-level rows are checked.
        header->setSortIndicator(column, order);
        QVariantList values;
        for (int row = 0; row < model()->rowCount(); ++row)
            values << model()->item(row, column)->data(FrmDistribution::SortRole);
        for (qsizetype i = 1; i < values.size(); ++i) {
            // Unordered or equal values count as 0, so ties pass in either order.
            const int compared = QVariant::compare(values[i - 1], values[i]) == QPartialOrdering::Less ? -1
                               : QVariant::compare(values[i - 1], values[i]) == QPartialOrdering::Greater ? 1 : 0;
            QVERIFY2(order == Qt::AscendingOrder ? compared <= 0 : compared >= 0,
                     qPrintable(QStringLiteral("row %1 of column %2").arg(i).arg(column)));
        }
    }
}

void TestDistributionWindow::exportWritesTheTreeAsShown()
{
    QVERIFY(distributionOf(u"桂枝"_qs));
    // Sorting by folder first fixes the order the export must follow.
    m_window->folderTree()->header()->setSortIndicator(FrmDistribution::FolderColumn, Qt::AscendingOrder);
    const QString path = m_fixture->folder() + u"/folders"_qs;
    // A path without an extension takes the chosen format, here CSV.
    QVERIFY(m_window->exportTo(path, ConcordanceFormat::Csv)); // no extension: the chosen type
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The file starts with a UTF-8 byte order mark.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(bytes).split(u"\r\n"_qs, Qt::SkipEmptyParts);
    // In the first data row the number of commas is BarColumn - 1, so the fields stop before the
    // bar column.
    QCOMPARE(lines.at(1).count(QLatin1Char(',')), FrmDistribution::BarColumn - 1);
    // A parent before its children, the top's pages as an empty folder.
    const qsizetype books = lines.indexOf(QRegularExpression(u"^books,.*"_qs));
    QVERIFY(books > 0);
    QVERIFY(lines.at(books + 1).startsWith(u"books\\jingui,"_qs));
    // Sorted ascending, the top's empty folder name comes first, so the first data row opens with
    // a comma.
    QVERIFY(lines.at(1).startsWith(QLatin1Char(',')));
    // The ".tsv" extension overrides the Csv format passed in, so the header line is
    // tab-separated.
    QVERIFY(m_window->exportTo(path + u".tsv"_qs, ConcordanceFormat::Csv)); // the name wins
    QFile tsv(path + u".tsv"_qs);
    QVERIFY(tsv.open(QIODevice::ReadOnly));
    QVERIFY(tsv.readLine().count('\t') == FrmDistribution::BarColumn - 1);
}

// Narrowed by a folder, the list is the search AND the folder, in the
// search's order; the chip removes it, and so does a new search.
void TestDistributionWindow::chosenFoldersNarrowTheListUntilTheChipGoes()
{
    QVERIFY(distributionOf(u"桂枝"_qs));
    const QStringList whole = listedPages();
    QStringList inBooks;
    for (const QString &page : whole)
        if (page.startsWith(u"books\\"_qs))
            inBooks << page;
    // The check needs records both in and outside "books", or narrowing would prove nothing.
    QVERIFY(!inBooks.isEmpty() && inBooks.size() < whole.size());
    QTreeView *tree = m_window->folderTree();
    // Selects the whole top-level "books" row, which enables the narrow button.
    for (int row = 0; row < model()->rowCount(); ++row)
        if (model()->item(row, 0)->data(FrmDistribution::FolderRole).toString() == u"books"_qs)
            tree->selectionModel()->select(model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(m_window->narrowButton()->isEnabled());
    m_window->narrowButton()->click();
    // The narrowed list is the whole list filtered, in the same order, and the current row goes
    // back to the first record.
    QCOMPARE(listedPages(), inBooks);
    QCOMPARE(m_main->Grd1()->Row(), 1);
    QPushButton *chip = m_main->narrowing()->chip();
    QVERIFY(chip->isVisible());
    QVERIFY2(chip->text().startsWith(u"books"_qs) || chip->text().contains(u"books"_qs), qPrintable(chip->text()));
    QVERIFY(m_main->recordCount()->toolTip().contains(QString::number(inBooks.size())));
    chip->click();
    QVERIFY(!chip->isVisible());
    QCOMPARE(listedPages(), whole);
    // The selection is still there, so narrowing again brings the chip back; the new search below
    // must remove it.
    m_window->narrowButton()->click();
    QVERIFY(chip->isVisible());
    m_main->TxtQuery()->setEditText(u"麻黃"_qs);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    FrmTamvexMainTesting::waitForSearch(m_main);
    QVERIFY(!chip->isVisible());
}

void TestDistributionWindow::anOpenWindowFollowsTheListedSearch()
{
    QVERIFY(distributionOf(u"桂枝"_qs));
    const QString before = m_window->summaryLabel()->text();
    m_main->TxtQuery()->setEditText(u"脈"_qs);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    FrmTamvexMainTesting::waitForSearch(m_main);
    // The open window's own read starts only after the search ends, so it is waited for
    // separately.
    for (int i = 0; i < 6000 && m_main->distribution()->isReading(); ++i)
        QTest::qWait(10);
    QCOMPARE(m_window->shownQuery(), u"脈"_qs);
    QVERIFY(m_window->summaryLabel()->text() != before);
    // The summary carries the new search's record count.
    QVERIFY(m_window->summaryLabel()->text().contains(QString::number(m_main->Grd1()->Rows() - 1)));
    // Following a search, the window keeps its place: the list keeps the focus.
    QCOMPARE(m_main->focusWidget(), m_main->Grd1());
}

// A second query within the listed records: the list is what an all-terms
// search of both finds, in the first search's order; the chip goes back.
void TestDistributionWindow::searchWithinListsTheConjunction()
{
    QVERIFY(distributionOf(u"桂枝"_qs));
    const QStringList whole = listedPages();
    m_window->withinBox()->setText(u"湯"_qs);
    QTest::keyClick(m_window->withinBox(), Qt::Key_Return);
    for (int i = 0; i < 6000 && m_main->distribution()->isReading(); ++i)
        QTest::qWait(10);
    QStringList both;
    // The expected list is an all-terms search of both queries run directly; the window's list
    // must match it row for row.
    for (const ResultRow &row : runSearch(buildQuery(u"桂枝 湯"_qs), DatabaseLocation::inFolder(m_fixture->folder()), nullptr).rows)
        both << row.htm;
    QVERIFY(!both.isEmpty() && both.size() < whole.size());
    QCOMPARE(listedPages(), both);
    QPushButton *chip = m_main->narrowing()->chip();
    QVERIFY2(chip->isVisible() && chip->text().contains(u"湯"_qs), qPrintable(chip->text()));
    chip->click();
    QCOMPARE(listedPages(), whole);
    // A query none of the listed records holds: told, the list stays.
    m_fixture->messages.clear();
    m_window->withinBox()->setText(u"蟾酥"_qs);
    QTest::keyClick(m_window->withinBox(), Qt::Key_Return);
    for (int i = 0; i < 6000 && m_main->distribution()->isReading(); ++i)
        QTest::qWait(10);
    // A query that none of the listed records holds gives exactly one message and leaves the list
    // unchanged.
    QCOMPARE(m_fixture->messages.size(), 1);
    QCOMPARE(listedPages(), whole);
}

void TestDistributionWindow::orderByHitsIsKeptAndFollowsNewSearches()
{
    QVERIFY(distributionOf(u"桂枝"_qs));
    const QStringList specified = listedPages();
    // Each page's hits, counted as the concordance counts its lines.
    const auto hitsByPage = [&](const QString &query) {
        QHash<QString, int> hits;
        const Concordance lines = readConcordance(DatabaseLocation::inFolder(m_fixture->folder()), query, 1).concordance;
        for (const Concordance::Line &line : lines.lines)
            ++hits[lines.records[line.record].htm];
        return hits;
    };
    // True when the hit counts never rise down the list; equal neighbours are allowed.
    const auto orderedByHits = [&](const QString &query) {
        const QHash<QString, int> hits = hitsByPage(query);
        const QStringList pages = listedPages();
        for (qsizetype i = 1; i < pages.size(); ++i)
            if (hits.value(pages[i - 1]) < hits.value(pages[i]))
                return false;
        return true;
    };
    // Makes sure the search's own order isn't already by hits, or the check below would prove
    // nothing.
    QVERIFY(!orderedByHits(u"桂枝"_qs)); // the search's own order is another
    m_window->orderBox()->setCurrentIndex(m_window->orderBox()->findData(int(ListOrdering::Hits)));
    // setCurrentIndex does not emit activated, which is what the window reacts to, so it is
    // emitted by hand.
    Q_EMIT m_window->orderBox()->activated(m_window->orderBox()->currentIndex());
    for (int i = 0; i < 6000 && m_main->distribution()->isReading(); ++i)
        QTest::qWait(10);
    QVERIFY(orderedByHits(u"桂枝"_qs));
    // Reordering keeps the same pages: sorted, both lists are equal.
    QStringList sorted = listedPages(), expected = specified;
    sorted.sort();
    expected.sort();
    QCOMPARE(sorted, expected);
    QCOMPARE(m_main->Grd1()->Row(), 1);
    QVERIFY(!m_main->distribution()->orderNote().isEmpty());
    QVERIFY(m_main->recordCount()->toolTip().endsWith(m_main->distribution()->orderNote()));
    // The choice is stored as the ListOrdering value under DistributionLink::OrderSettingsKey.
    QCOMPARE(QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Tamvex"_qs, u"Tamvex"_qs)
                 .value(QLatin1String(DistributionLink::OrderSettingsKey)).toInt(),
             int(ListOrdering::Hits));
    // A new search is ordered the same way, with the window closed.
    m_window->close();
    m_main->TxtQuery()->setEditText(u"湯"_qs);
    QTest::keyClick(m_main->TxtQuery(), Qt::Key_Return);
    FrmTamvexMainTesting::waitForSearch(m_main);
    for (int i = 0; i < 6000 && m_main->distribution()->isReading(); ++i)
        QTest::qWait(10);
    QVERIFY(orderedByHits(u"湯"_qs));
    // The search's order again.
    m_main->distribution()->setOrdering(ListOrdering::Specified);
    QStringList again;
    for (const ResultRow &row : runSearch(buildQuery(u"湯"_qs), DatabaseLocation::inFolder(m_fixture->folder()), nullptr).rows)
        again << row.htm;
    // The list is compared at once, with no wait, after setOrdering.
    QCOMPARE(listedPages(), again);
}

// A read that would go on for ever: Escape in the window ends it, reported
// as abandoned, and the window shows what it showed before.
void TestDistributionWindow::escapeAbandonsARead()
{
    QVERIFY(distributionOf(u"桂枝"_qs));
    const QString shown = m_window->summaryLabel()->text();
    BackgroundSearch runner;
    // Escape in the window is wired to this local runner, so it is this runner's read that gets
    // abandoned.
    connect(m_window, &FrmDistribution::abandonWanted, &runner, &BackgroundSearch::abandonReads);
    QSignalSpy finished(&runner, &BackgroundSearch::readFinished);
    m_window->beginRead(u"桂枝"_qs);
    // The read ends only when its cancel flag is set, so only abandoning can finish it.
    const quint64 generation = runner.read(
        [](const std::atomic<bool> *cancel) {
            while (!cancel->load())
                QThread::msleep(1);
        },
        BackgroundSearch::Wait::Moment);
    QVERIFY(runner.isRunning());
    QVERIFY(m_window->summaryLabel()->text() != shown);
    QTest::keyClick(m_window->folderTree(), Qt::Key_Escape);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.first().at(0).toULongLong(), generation);
    // The second argument true reports the read as abandoned.
    QCOMPARE(finished.first().at(1).toBool(), true);
    // Ending the read brings back the summary shown before beginRead.
    m_window->endRead();
    QCOMPARE(m_window->summaryLabel()->text(), shown);
}

QTEST_MAIN(TestDistributionWindow)
#include "test_distributionwindow.moc"
