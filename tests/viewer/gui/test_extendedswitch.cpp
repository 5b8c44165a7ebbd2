// The extended query switch of the main window: F6 turns it on and off, the
// badge shows it, the choice outlives the window; while on, a query is read
// in the extended language, a malformed one is told with its place and the
// list stays; the page marks, F3 and F9 count only the occurrences that take
// part in the match.

#include "mainwindowfixture.h"

#include "concordancemodel.h"
#include "extendedswitch.h"
#include "frmconcordance.h"
#include "pagehitview.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>

namespace {
// Titles from column 0, skipping the header row.
QStringList titles(const ResultGrid *grid)
{
    QStringList list;
    for (int row = 1; row < grid->Rows(); ++row)
        list << grid->TextMatrix(row, 0);
    return list;
}
}

class TestExtendedSwitch : public QObject {
    Q_OBJECT
public:
    // QTEST_MAIN calls initMain before it creates the application, which is when this attribute
    // has to be set.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    // One window serves every test, and the tests run in the order declared: the switch turned on
    // by F6 stays on for the malformed-query and concordance tests, and choiceOutlivesTheWindow
    // expects to find it on.
    void initTestCase();
    void cleanupTestCase();
    void offByDefaultTheQueryIsPlain();
    void f6TurnsItOnAndNearListsFewerRecords();
    void malformedQueryIsToldAndTheListStays();
    void concordanceListsOnlyTheOccurrencesThatTakePart();
    void choiceOutlivesTheWindow();

private:
    void search(const QString &text);
    MainWindowFixture *m_fixture = nullptr;
    FrmTamvexMain *m_main = nullptr;
};

void TestExtendedSwitch::initTestCase()
{
    m_fixture = new MainWindowFixture;
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
    // The main window is made active so that key clicks reach its focused widget.
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestExtendedSwitch::cleanupTestCase()
{
    delete m_fixture;
}

void TestExtendedSwitch::search(const QString &text)
{
    // Cleared first so each search's messages are counted on their own.
    m_fixture->messages.clear();
    m_main->TxtQuery()->setEditText(text);
    m_main->RunSearch();
}

void TestExtendedSwitch::offByDefaultTheQueryIsPlain()
{
    QVERIFY(!m_main->extended()->isOn());
    QVERIFY(!m_main->extended()->badge()->isVisible());
    // NEAR/5 is a term of a plain query: no record holds it.
    search(u"桂枝 NEAR/5 芍藥"_qs);
    QCOMPARE(m_fixture->messages.size(), 1);
    // With the switch off, NEAR/5 is searched as a plain term and the search reports that nothing
    // was found.
    QCOMPARE(m_fixture->messages.front().prompt, u" 全文檢索搜尋　[ 桂枝 NEAR/5 芍藥 ]　資料不存在"_qs);
}

void TestExtendedSwitch::f6TurnsItOnAndNearListsFewerRecords()
{
    m_main->TxtQuery()->setFocus();
    m_main->TxtQuery()->setEditText(u"桂枝"_qs);
    // F6 goes to the combo box's line edit, where typing goes.
    QTest::keyClick(m_main->TxtQuery()->lineEdit(), Qt::Key_F6);
    QVERIFY(m_main->extended()->isOn());
    QVERIFY(m_main->extended()->badge()->isVisible());
    QCOMPARE(m_main->extended()->badge()->text(), u"擴"_qs);
    QCOMPARE(m_main->TxtQuery()->currentText(), u"桂枝"_qs); // F6 typed nothing
    search(u"桂枝 芍藥"_qs);
    QCOMPARE(titles(m_main->Grd1()), (QStringList{u"婦人妊娠病"_qs, u"中風歷節病"_qs, u"葛根湯證"_qs, u"桂枝湯證"_qs}));
    search(u"桂枝 NEAR/5 芍藥"_qs);
    QVERIFY(m_fixture->messages.isEmpty());
    // NEAR/5 cuts the four records that hold both terms down to two.
    QCOMPARE(titles(m_main->Grd1()), (QStringList{u"中風歷節病"_qs, u"桂枝湯證"_qs}));
    QCOMPARE(FrmTamvexMainTesting::LastMode(m_main), u"mod3a"_qs);
    QVERIFY(m_main->Grd1()->hasFocus());
}

void TestExtendedSwitch::malformedQueryIsToldAndTheListStays()
{
    QVERIFY(m_main->extended()->isOn());
    const QStringList before = titles(m_main->Grd1());
    search(u"桂枝 芍藥 NEAR/"_qs);
    QCOMPARE(m_fixture->messages.size(), 1);
    // The message names the term after which NEAR/ stands, counting from 1.
    QCOMPARE(m_fixture->messages.front().prompt,
             u"NEAR/ after term 2 needs a number of characters from 0 to 999, as in NEAR/5."_qs);
    QCOMPARE(titles(m_main->Grd1()), before);
    // The place is selected in the query box.
    QCOMPARE(m_main->TxtQuery()->lineEdit()->selectedText(), u"NEAR/"_qs);
    search(u"桂枝||芍藥"_qs);
    QCOMPARE(m_fixture->messages.size(), 1);
    // The selection starts at index 3, the second bar of "||".
    QCOMPARE(m_main->TxtQuery()->lineEdit()->selectionStart(), 3);
    QCOMPARE(titles(m_main->Grd1()), before);
}

void TestExtendedSwitch::concordanceListsOnlyTheOccurrencesThatTakePart()
{
    search(u"甘草-炙甘草 BEFORE/3 生薑|大棗"_qs);
    QCOMPARE(titles(m_main->Grd1()), (QStringList{u"少陽病小柴胡湯"_qs, u"桂枝湯證"_qs}));
    QTest::keyClick(m_main->Grd1(), Qt::Key_F9);
    auto *concordance = m_main->findChild<FrmConcordance *>();
    QVERIFY(concordance && concordance->model()->concordance());
    QStringList hits;
    for (const Concordance::Line &line : concordance->model()->concordance()->lines)
        hits << line.hit().toString();
    // Only the occurrences that make up the matches become lines; the expected list holds only 甘草
    // and 生薑.
    QCOMPARE(hits, (QStringList{u"甘草"_qs, u"生薑"_qs, u"甘草"_qs, u"生薑"_qs}));
    concordance->Unload();
    // The concordance window took the activation, so it is handed back for the later key clicks.
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestExtendedSwitch::choiceOutlivesTheWindow()
{
    // Unloading and reopening from the same fixture shows the switch being read back from the
    // saved settings.
    m_main->Unload();
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
    QVERIFY(m_main->extended()->isOn());
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QVERIFY(m_main->extended()->badge()->isVisible());
    // F6 goes to whatever widget has the focus on opening.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QVERIFY(!m_main->extended()->isOn());
    QVERIFY(!m_main->extended()->badge()->isVisible());
    m_main->Unload();
    m_main = m_fixture->openMainWindow();
    // Turning the switch off is kept across windows too.
    QVERIFY(!m_main->extended()->isOn());
}

QTEST_MAIN(TestExtendedSwitch)
#include "test_extendedswitch.moc"
