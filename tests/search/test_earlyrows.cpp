// The first rows of a search, read in the order a term index build has
// read: they must be the top of the statement's own result, whatever the
// mode, and no answer at all is better than a wrong one.

#include "bulkdatabase.h"
#include "catalogue.h"
#include "contentdatabase.h"
#include "earlyrows.h"
#include "indexbuildcatalogue.h"
#include "queryplan.h"
#include "testdatabase.h"

#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace std::chrono_literals;

namespace {
// The records of the file at path in result order, as a build reads them.
std::shared_ptr<const CatalogueData> orderOf(const QString &path)
{
    // Opens the file read-only, reads its catalogue and closes it; any failure gives nullptr,
    // which earlyResultRows receives as no order known.
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    auto read = readCatalogue(db, nullptr);
    sqlite3_close(db);
    return read.ok() ? std::make_shared<const CatalogueData>(std::move(read).value()) : nullptr;
}

// Subject and page joined per row, so both which rows came and their order are compared.
QStringList texts(const ResultRows &rows)
{
    QStringList out;
    for (const ResultRow &row : rows)
        out << row.subject + QLatin1Char('|') + row.htm;
    return out;
}
}

class TestEarlyRows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void firstRowsAreTheTopOfTheResult_data();
    void firstRowsAreTheTopOfTheResult();
    void noAnswerRatherThanAWrongOne_data();
    void noAnswerRatherThanAWrongOne();

private:
    QTemporaryDir m_dir;
    QTemporaryDir m_other;
    DatabaseLocation m_location;
};

void TestEarlyRows::initTestCase()
{
    QVERIFY(m_dir.isValid() && m_other.isValid());
    std::vector<TestRecord> records = standardRecords();
    // Equal dates, so that ties go by row id.
    records.push_back({u"再發熱"_qs, u"p08.htm"_qs, u"發熱又作。"_qs, u"2001-05-05 00:00:00"_qs});
    // A record with no date at all that also holds 發熱.
    records.push_back({u"無日"_qs, u"p09.htm"_qs, u"發熱無日。"_qs, QString()});
    QVERIFY(writeTestDatabase(m_dir.path(), records));
    // A second file of 50 records whose order the row named other hands over for the wrong
    // database.
    QVERIFY(writeBulkDatabase(m_other.path(), 50));
    m_location = DatabaseLocation::inFolder(m_dir.path());
}

void TestEarlyRows::firstRowsAreTheTopOfTheResult_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("list all") << QString();
    QTest::newRow("one term, ties by row id") << u"發熱"_qs;
    QTest::newRow("all terms") << u"發熱 頭痛"_qs;
    QTest::newRow("minus mode") << u"-發熱 太陽"_qs;
    QTest::newRow("any term, row id order") << u"+頭痛 note"_qs;
    QTest::newRow("case ignored") << u"abc"_qs;
    QTest::newRow("wildcards") << u"a_b"_qs;
    QTest::newRow("no record") << u"無此字"_qs;
}

void TestEarlyRows::firstRowsAreTheTopOfTheResult()
{
    QFETCH(QString, box);
    // The statement the search itself would run; its whole result from runStatement is the answer
    // the early rows must agree with.
    const QString statement = buildQuery(box).SqlText;
    const auto whole = ContentDatabase::runStatement(m_location, statement);
    QVERIFY(whole.ok());
    const QStringList expected = texts(whole.value());
    // The order is handed over as a callable and read each time it is called.
    const auto order = [&] { return orderOf(m_location.database); };
    // One, two and a hundred rows: fewer than the result holds, and more than all of it.
    for (const std::size_t wanted : {std::size_t(1), std::size_t(2), std::size_t(100)}) {
        const auto early = earlyResultRows(m_location, statement, order, wanted, 10s, nullptr);
        // An empty result is answered at once as complete with no rows.
        if (expected.isEmpty()) {
            QVERIFY(early.has_value() && early->complete && early->rows.empty());
            continue;
        }
        QVERIFY2(early.has_value(), qPrintable(QString::number(wanted)));
        // A list of everything is whole at once, however few were wanted.
        QCOMPARE(early->complete, box.isEmpty() || wanted > std::size_t(expected.size()));
        if (early->complete)
            QCOMPARE(texts(early->rows), expected);
        else
            QCOMPARE(texts(early->rows), expected.first(qsizetype(wanted)));
    }
}

void TestEarlyRows::noAnswerRatherThanAWrongOne_data()
{
    QTest::addColumn<QString>("why");
    QTest::newRow("order of another file") << u"other"_qs;
    QTest::newRow("no order known") << u"none"_qs;
    QTest::newRow("budget spent") << u"budget"_qs;
    QTest::newRow("cancelled") << u"cancel"_qs;
}

void TestEarlyRows::noAnswerRatherThanAWrongOne()
{
    QFETCH(QString, why);
    const QString statement = buildQuery(u"發熱"_qs).SqlText;
    // The row named other reads the order from the bulk file, which is not the file searched.
    const QString orderFrom = why == u"other"_qs ? m_other.path() + u"/jst.mdb"_qs : m_location.database;
    const RecordOrderSource order = [&]() -> std::shared_ptr<const CatalogueData> {
        return why == u"none"_qs ? nullptr : orderOf(orderFrom);
    };
    std::atomic<bool> cancel{why == u"cancel"_qs};
    // The budget row gives zero time and the cancel row a flag already set; each must end in no
    // answer.
    const auto early = earlyResultRows(m_location, statement, order, 10, why == u"budget"_qs ? 0ms : 10s, &cancel);
    QVERIFY(!early.has_value());
}

QTEST_GUILESS_MAIN(TestEarlyRows)
#include "test_earlyrows.moc"
