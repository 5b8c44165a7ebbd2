// The variant search switch of the main window: F8 turns it on and off, the
// badge shows it, the choice outlives the window, a variant search finds and
// marks the printed forms, and the other keys act as before.

#include "mainwindowfixture.h"

#include "concordancemodel.h"
#include "frmconcordance.h"
#include "variantswitch.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QStringDecoder>

namespace {
// Takes column 0 of every grid row from row 1 onward, so row 0 is never included. A grid with no
// rows past row 0 gives an empty list. The tests compare these lists to tell whether two searches
// listed the same records in the same order.
QStringList titles(const ResultGrid *grid)
{
    QStringList list;
    for (int row = 1; row < grid->Rows(); ++row)
        list << grid->TextMatrix(row, 0);
    return list;
}

// Reads the temporary page the viewer writes under the fixture folder and decodes it as code page
// 950, so the tests can look for marks as Unicode text. A missing or unreadable file gives an
// empty string, and every contains() check on it then fails.
QString tempPageText(const QString &folder)
{
    QFile file(folder + u"/tmp/TmpVORNAX.htm"_qs);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QStringDecoder decoder("windows-950");
    return decoder.decode(file.readAll());
}
}

class TestVariantSwitch : public QObject {
    Q_OBJECT
public:
    // QTest calls initMain before the QApplication is built, which is when application attributes
    // must be set.
    static void initMain() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void offByDefaultSearchesExactly();
    void f8TurnsItOnAndTheSearchFindsPrintedForms();
    void keysActAsBeforeWhileOn();
    void choiceOutlivesTheWindow();

private:
    void search(const QString &text);
    MainWindowFixture *m_fixture = nullptr;
    FrmTamvexMain *m_main = nullptr;
};

// The variant class table is copied from the install folder into the fixture folder before the
// window opens, so the window finds it when it starts. The edits file must already be there.
void TestVariantSwitch::initTestCase()
{
    m_fixture = new MainWindowFixture;
    QVERIFY(QFile::copy(QStringLiteral(TAMVEX_INSTALL_DIR "/variant-classes.txt"),
                        m_fixture->folder() + u"/variant-classes.txt"_qs));
    QVERIFY(QFile::exists(m_fixture->folder() + u"/variant-edits.txt"_qs));
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
    QApplication::setActiveWindow(m_main);
    // Activation is awaited so that later key clicks reach the focused widget of this window.
    QVERIFY(QTest::qWaitForWindowActive(m_main));
}

void TestVariantSwitch::cleanupTestCase()
{
    delete m_fixture;
}

// Earlier messages are cleared first, so each test counts only the messages of this search. The
// helper returns only after the search has finished.
void TestVariantSwitch::search(const QString &text)
{
    m_fixture->messages.clear();
    m_main->TxtQuery()->setEditText(text);
    m_main->RunSearch();
    FrmTamvexMainTesting::waitForSearch(m_main);
}

void TestVariantSwitch::offByDefaultSearchesExactly()
{
    QVERIFY(!m_main->variants()->isOn());
    QVERIFY(!m_main->variants()->badge()->isVisible());
    // With the switch off, this simplified query ends in exactly one message naming the query. The
    // next test shows the same query listing rows once the switch is on.
    search(u"黄耆"_qs);
    QCOMPARE(m_fixture->messages.size(), 1);
    QVERIFY(m_fixture->messages.front().prompt.contains(u"黄耆"_qs));
}

// Qt Test runs the slots in their declared order, and this test leaves the switch on.
// keysActAsBeforeWhileOn and choiceOutlivesTheWindow rely on that state.
void TestVariantSwitch::f8TurnsItOnAndTheSearchFindsPrintedForms()
{
    m_main->TxtQuery()->setFocus();
    m_main->TxtQuery()->setEditText(u"黄耆"_qs);
    // F8 goes to the combo's line edit, where the user types, so the switch must take the key
    // there without inserting text into the query.
    QTest::keyClick(m_main->TxtQuery()->lineEdit(), Qt::Key_F8);
    QVERIFY(m_main->variants()->isOn());
    QVERIFY(m_main->variants()->badge()->isVisible());
    QCOMPARE(m_main->variants()->badge()->text(), u"通"_qs);
    QCOMPARE(m_main->TxtQuery()->currentText(), u"黄耆"_qs); // F8 typed nothing
    search(u"黄耆"_qs);
    QVERIFY(m_fixture->messages.isEmpty());
    QVERIFY(titles(m_main->Grd1()).size() >= 1);
    QVERIFY(tempPageText(m_fixture->folder()).contains(u"<font color=red>黃耆</font>"_qs));
    // The concordance of the listed rows reads the terms as their search
    // did: its hit column shows the form printed.
    QTest::keyClick(m_main->Grd1(), Qt::Key_F9);
    FrmTamvexMainTesting::waitForSearch(m_main);
    // The concordance window is looked up as a child of the main window. Its model must hold a
    // built concordance with at least one line before the hit columns are compared.
    auto *concordance = m_main->findChild<FrmConcordance *>();
    QVERIFY(concordance && concordance->model()->concordance());
    QVERIFY(!concordance->model()->concordance()->lines.empty());
    for (const Concordance::Line &line : concordance->model()->concordance()->lines)
        QCOMPARE(line.hit().toString(), u"黃耆"_qs);
    // After the concordance closes, the main window is activated again and the activation is
    // awaited, so the following searches and key clicks go to it.
    concordance->Unload();
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    // Characters that code page 950 holds are not widened: 后 finds no 後.
    search(u"后"_qs);
    // One message here is the same outcome as the exact search with the switch off.
    QCOMPARE(m_fixture->messages.size(), 1);
    // Simplified symptoms find the traditional pages, every one the exact
    // traditional query finds.
    search(u"頭痛 發熱"_qs);
    // The exact traditional result is captured first. The simplified query must then list the same
    // titles in the same order.
    const QStringList traditional = titles(m_main->Grd1());
    search(u"头痛 发热"_qs);
    QCOMPARE(titles(m_main->Grd1()), traditional);
}

void TestVariantSwitch::keysActAsBeforeWhileOn()
{
    // This test relies on f8TurnsItOnAndTheSearchFindsPrintedForms having left the switch on.
    QVERIFY(m_main->variants()->isOn());
    m_main->TxtQuery()->setFocus();
    m_main->TxtQuery()->setEditText(u"脉"_qs);
    // Return runs the search and moves focus to the grid. Escape then returns focus to the query
    // box, and Down goes back to the grid. The switch must still be on after these keys.
    QTest::keyClick(m_main->TxtQuery()->lineEdit(), Qt::Key_Return);
    FrmTamvexMainTesting::waitForSearch(m_main);
    QVERIFY(m_main->Grd1()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(m_main->TxtQuery()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QVERIFY(m_main->Grd1()->hasFocus());
    QVERIFY(m_main->variants()->isOn());
}

void TestVariantSwitch::choiceOutlivesTheWindow()
{
    // The window is unloaded and reopened through the fixture to show that the on state is
    // restored in a new window.
    m_main->Unload();
    m_main = m_fixture->openMainWindow();
    QVERIFY(m_main);
    QVERIFY(m_main->variants()->isOn());
    QApplication::setActiveWindow(m_main);
    QVERIFY(QTest::qWaitForWindowActive(m_main));
    QVERIFY(m_main->variants()->badge()->isVisible());
    // F8 is sent to whichever widget has focus after opening, not to the query box. Turning the
    // switch off must also survive the next reopen.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);
    QVERIFY(!m_main->variants()->isOn());
    QVERIFY(!m_main->variants()->badge()->isVisible());
    m_main->Unload();
    m_main = m_fixture->openMainWindow();
    QVERIFY(!m_main->variants()->isOn());
}

QTEST_MAIN(TestVariantSwitch)
#include "test_variantswitch.moc"
