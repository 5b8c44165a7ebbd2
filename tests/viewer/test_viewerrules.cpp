// The small rules of the record viewer: cutting terms, the terms of the
// record display, the row under the pointer and the keys the window takes.

#include "displayterms.h"
#include "highlightedpagewriter.h"
#include "keyrouting.h"
#include "rowtooltip.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Registers both types with the meta-type system so that addColumn and QFETCH can carry them as
// test data.
Q_DECLARE_METATYPE(KeyAction)
Q_DECLARE_METATYPE(std::optional<SearchMode>)

class TestViewerRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void splitsTerms_data();
    void splitsTerms();
    void displayTerms_data();
    void displayTerms();
    void captionsRecordNumber();
    void toolTipRow_data();
    void toolTipRow();
    void routesKeys_data();
    void routesKeys();
};

// splitTerms breaks the text only at ASCII spaces and keeps empty pieces: two spaces in a row give
// one empty term, and a leading or trailing space gives an empty term at that end. Empty text
// gives an empty list, not a list holding one empty string.
void TestViewerRules::splitsTerms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("terms");
    QTest::newRow("empty text, no terms") << QString() << QStringList();
    QTest::newRow("two terms") << u"發熱 頭痛"_s << QStringList { u"發熱"_s, u"頭痛"_s };
    QTest::newRow("two blanks give an empty term") << u"發熱  頭痛"_s << QStringList { u"發熱"_s, QString(), u"頭痛"_s };
    QTest::newRow("blanks at the ends") << u" 發熱 "_s << QStringList { QString(), u"發熱"_s, QString() };
    QTest::newRow("tab and ideographic space are no separators")
        << u"發熱\t頭痛\u3000甚"_s << QStringList { u"發熱\t頭痛\u3000甚"_s };
}

void TestViewerRules::splitsTerms()
{
    QFETCH(QString, text);
    QFETCH(QStringList, terms);
    QCOMPARE(splitTerms(text), terms);
}

// For AllTermsWithMinus and AnyTerm, blanks are trimmed and then the first character is dropped
// whatever it is ("咳嗽" becomes "嗽"). Other modes, and no search yet, only trim. Trimming removes
// ASCII spaces only; tab and U+3000 stay.
void TestViewerRules::displayTerms_data()
{
    QTest::addColumn<std::optional<SearchMode>>("lastMode");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("terms");

    const std::optional<SearchMode> mod1 = SearchMode::ListAll, mod3 = SearchMode::AllTermsWithMinus,
                                    mod3a = SearchMode::AllTerms, mod4 = SearchMode::AnyTerm;
    const QString long150 = QString(150, u'熱');
    QTest::newRow("mod3 drops the prefix") << mod3 << u"-發熱 頭痛"_s << u"發熱 頭痛"_s;
    QTest::newRow("mod4 drops the prefix") << mod4 << u"  +發熱 頭痛 "_s << u"發熱 頭痛"_s;
    QTest::newRow("mod3a keeps all") << mod3a << u"發熱 頭痛"_s << u"發熱 頭痛"_s;
    QTest::newRow("mod1, empty box") << mod1 << QString() << QString();
    QTest::newRow("no search yet") << std::optional<SearchMode>() << u"   發熱   "_s << u"發熱"_s;
    QTest::newRow("only blanks are trimmed") << mod1 << u"\t發熱\u3000"_s << u"\t發熱\u3000"_s;
    QTest::newRow("edited box without prefix") << mod3 << u"咳嗽"_s << u"嗽"_s;
    QTest::newRow("prefix alone") << mod4 << u" + "_s << QString();
    // 150 characters minus the dropped prefix leaves 149, and the result is cut to 100 UTF-16
    // units.
    QTest::newRow("second branch stops after 100") << mod4 << long150 << QString(100, u'熱');
    // After the prefix is dropped there are 99 characters plus a surrogate pair in units 100–101.
    // Cutting at 100 would split the pair, so the whole pair is dropped and 99 units remain.
    QTest::newRow("pair at position 101 is not split")
        << mod3 << (u"-"_s + QString(99, u'熱') + u"\U00020000"_s) << QString(99, u'熱');
    // Here the pair sits in units 99–100, so the cut at 100 keeps it whole and drops only the last
    // 熱.
    QTest::newRow("pair at position 100 is kept")
        << mod3 << (u"-"_s + QString(98, u'熱') + u"\U00020000熱"_s) << (QString(98, u'熱') + u"\U00020000"_s);
}

void TestViewerRules::displayTerms()
{
    QFETCH(std::optional<SearchMode>, lastMode);
    QFETCH(QString, query);
    QFETCH(QString, terms);
    QCOMPARE(::displayTerms(lastMode, query), terms);
}

// The caption shows the plain decimal number with no digit grouping, and zero is accepted.
void TestViewerRules::captionsRecordNumber()
{
    QCOMPARE(ctCaption(7), u"第7筆"_s);
    QCOMPARE(ctCaption(0), u"第0筆"_s);
    QCOMPARE(ctCaption(100000), u"第100000筆"_s);
}

void TestViewerRules::toolTipRow_data()
{
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("rowPos");
    QTest::addColumn<double>("y");
    QTest::addColumn<int>("rows");
    // The expected row is -1 when the function returns no value, matching value_or(-1) in
    // toolTipRow.
    QTest::addColumn<int>("row"); // -1: nothing to show

    // A row count large enough that it limits none of the rows that use it.
    const int many = 40000;
    // Row height 240, row 1 at 240: the list is not scrolled.
    const QList<std::pair<double, int>> plain { { 0, 1 }, { 100, 0 }, { 240, 1 }, { 300, 1 },
                                                { 480, 1 }, { 481, 2 }, { 720, 3 }, { 960, 3 } };
    // addRow puts each Y into the row name, so a failure shows which pointer position broke. In
    // these cases Y 480 still gives row 1 and Y 481 gives row 2.
    for (const auto &[y, row] : plain)
        QTest::addRow("plain, Y %g", y) << 240 << 240 << y << many << row;
    // With RowPos 0 the same pointer positions give higher rows than with RowPos 240, and with
    // RowPos -480 they shift two rows further.
    QTest::newRow("RowPos 0, Y 0") << 240 << 0 << 0.0 << many << 1;
    QTest::newRow("RowPos 0, Y 120") << 240 << 0 << 120.0 << many << 2;
    QTest::newRow("RowPos 0, Y 300") << 240 << 0 << 300.0 << many << 3;
    QTest::newRow("RowPos -480, Y 0") << 240 << -480 << 0.0 << many << 3;
    QTest::newRow("RowPos -480, Y 300") << 240 << -480 << 300.0 << many << 5;
    // A computed row must be smaller than Rows: row 3 is rejected with 3 rows but kept with 4.
    QTest::newRow("row equal to Rows") << 240 << 240 << 720.0 << 3 << -1;
    QTest::newRow("last row") << 240 << 240 << 720.0 << 4 << 3;
    // These four cases mark the edges of the range the function accepts. Past either edge it
    // returns no row.
    QTest::newRow("c = 32766 gives 32767") << 240 << 240 << 32766.0 * 240 + 360 << many << 32767;
    QTest::newRow("c = 32767 leaves the range") << 240 << 240 << 32767.0 * 240 + 360 << many << -1;
    QTest::newRow("c = -32768 gives 32767") << 240 << 240 << -32768.0 * 240 + 360 << many << 32767;
    QTest::newRow("c = -32769 leaves the range") << 240 << 240 << -32769.0 * 240 + 360 << many << -1;
    // A row height of zero gives no row.
    QTest::newRow("zero row height") << 0 << 0 << 100.0 << many << -1;
}

void TestViewerRules::toolTipRow()
{
    QFETCH(int, rowHeight);
    QFETCH(int, rowPos);
    QFETCH(double, y);
    QFETCH(int, rows);
    QFETCH(int, row);
    QCOMPARE(::toolTipRow(rowHeight, rowPos, y, rows).value_or(-1), row);
}

// Shift reverses F3's direction while Ctrl on F3 is ignored. Shift and Ctrl leave Return, Escape,
// F1, F7 and F8 unchanged. P, =, +, - and 0 act only with Ctrl, so typing them alone stays
// NotHandled. Nothing and NotHandled are kept apart: Page Up, Page Down, Left and Right give
// Nothing, while Home, letters, F2 and F4 give NotHandled.
void TestViewerRules::routesKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<KeyAction>("action");
    QTest::newRow("Return") << int(Qt::Key_Return) << KeyAction::FocusResultList;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << KeyAction::FocusResultList;
    QTest::newRow("Up") << int(Qt::Key_Up) << KeyAction::FocusResultList;
    QTest::newRow("Down") << int(Qt::Key_Down) << KeyAction::FocusResultList;
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << KeyAction::Nothing;
    QTest::newRow("Left") << int(Qt::Key_Left) << KeyAction::Nothing;
    QTest::newRow("Right") << int(Qt::Key_Right) << KeyAction::Nothing;
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << KeyAction::Nothing;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << KeyAction::FocusQueryBox;
    QTest::newRow("F7") << int(Qt::Key_F7) << KeyAction::Print;
    // toCombined packs modifiers and key into the single int that routeKey takes.
    QTest::newRow("Shift+F7") << (Qt::SHIFT | Qt::Key_F7).toCombined() << KeyAction::Print;
    QTest::newRow("Ctrl+Enter") << (Qt::CTRL | Qt::Key_Return).toCombined() << KeyAction::FocusResultList;
    QTest::newRow("Shift+Escape") << (Qt::SHIFT | Qt::Key_Escape).toCombined() << KeyAction::FocusQueryBox;
    QTest::newRow("F8") << int(Qt::Key_F8) << KeyAction::ToggleVariants;
    QTest::newRow("Shift+F8") << (Qt::SHIFT | Qt::Key_F8).toCombined() << KeyAction::ToggleVariants;
    QTest::newRow("F6") << int(Qt::Key_F6) << KeyAction::ToggleExtended;
    QTest::newRow("F3") << int(Qt::Key_F3) << KeyAction::NextHit;
    QTest::newRow("Shift+F3") << (Qt::SHIFT | Qt::Key_F3).toCombined() << KeyAction::PreviousHit;
    QTest::newRow("Ctrl+F3") << (Qt::CTRL | Qt::Key_F3).toCombined() << KeyAction::NextHit;
    QTest::newRow("Ctrl+Shift+F3") << (Qt::CTRL | Qt::SHIFT | Qt::Key_F3).toCombined() << KeyAction::PreviousHit;
    QTest::newRow("Shift+Enter") << (Qt::SHIFT | Qt::Key_Return).toCombined() << KeyAction::FocusResultList;
    QTest::newRow("F2") << int(Qt::Key_F2) << KeyAction::NotHandled;
    QTest::newRow("F4") << int(Qt::Key_F4) << KeyAction::NotHandled;
    QTest::newRow("F9") << int(Qt::Key_F9) << KeyAction::Concordance;
    QTest::newRow("F10") << int(Qt::Key_F10) << KeyAction::Distribution;
    QTest::newRow("F1") << int(Qt::Key_F1) << KeyAction::Help;
    QTest::newRow("Shift+F1") << (Qt::SHIFT | Qt::Key_F1).toCombined() << KeyAction::Help;
    QTest::newRow("F11") << int(Qt::Key_F11) << KeyAction::ToggleLayout;
    QTest::newRow("Ctrl+P") << (Qt::CTRL | Qt::Key_P).toCombined() << KeyAction::PrintPage;
    QTest::newRow("P alone types") << int(Qt::Key_P) << KeyAction::NotHandled;
    QTest::newRow("Ctrl+=") << (Qt::CTRL | Qt::Key_Equal).toCombined() << KeyAction::ZoomIn;
    // Shift+Plus with Ctrl maps to the same zoom-in as Ctrl+=.
    QTest::newRow("Ctrl++ (shifted)") << (Qt::CTRL | Qt::SHIFT | Qt::Key_Plus).toCombined() << KeyAction::ZoomIn;
    QTest::newRow("Ctrl+-") << (Qt::CTRL | Qt::Key_Minus).toCombined() << KeyAction::ZoomOut;
    QTest::newRow("Ctrl+0") << (Qt::CTRL | Qt::Key_0).toCombined() << KeyAction::ZoomReset;
    QTest::newRow("0 alone types") << int(Qt::Key_0) << KeyAction::NotHandled;
    // Ctrl+O gives NotHandled, so the key is left to the open-collection action.
    QTest::newRow("Ctrl+O is left to opening a collection") << (Qt::CTRL | Qt::Key_O).toCombined() << KeyAction::NotHandled;
    QTest::newRow("Ctrl+Escape still Escape") << (Qt::CTRL | Qt::Key_Escape).toCombined() << KeyAction::FocusQueryBox;
    QTest::newRow("Ctrl+F7 still prints the title") << (Qt::CTRL | Qt::Key_F7).toCombined() << KeyAction::Print;
    QTest::newRow("Home") << int(Qt::Key_Home) << KeyAction::NotHandled;
    QTest::newRow("letter") << int(Qt::Key_A) << KeyAction::NotHandled;
}

void TestViewerRules::routesKeys()
{
    QFETCH(int, key);
    QFETCH(KeyAction, action);
    QCOMPARE(routeKey(key), action);
}

QTEST_APPLESS_MAIN(TestViewerRules)
#include "test_viewerrules.moc"
