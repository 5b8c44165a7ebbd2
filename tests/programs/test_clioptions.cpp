// How tamvex-cli reads a command line: options anywhere before "--",
// operands that may begin with "-" or "+", and every wrong use named.
#include "clioptions.h"

#include <QTest>

class TestCliOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

namespace {
// This is the syntax every row is parsed with: --variants is a switch, and --program-folder and
// --width each take a value, as the rows "options before" and "value missing" show.
const CliCommandSyntax kKwic{QStringLiteral("kwic"),
                           {QStringLiteral("--variants")},
                           {QStringLiteral("--program-folder"), QStringLiteral("--width")},
                           1,
                           1};
}

void TestCliOptions::parse_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("query");      // the one operand, when the line is right
    QTest::addColumn<bool>("variants");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("errorPart");  // empty: no error

    QTest::newRow("query alone") << QStringList{u"桂枝"_qs} << u"桂枝"_qs << false << QString() << QString();
    QTest::newRow("options before") << QStringList{u"--variants"_qs, u"--program-folder"_qs, u"/c"_qs, u"a"_qs}
                                    << u"a"_qs << true << u"/c"_qs << QString();
    QTest::newRow("options after the query") << QStringList{u"a"_qs, u"--program-folder"_qs, u"/c"_qs, u"--variants"_qs}
                                             << u"a"_qs << true << u"/c"_qs << QString();
    // A "-" or "+" at the start, with a blank inside, leaves the argument an operand, whereas
    // "--bogus" is refused as an unknown option.
    QTest::newRow("mode signs are operands") << QStringList{u"-a b"_qs} << u"-a b"_qs << false << QString() << QString();
    QTest::newRow("plus sign") << QStringList{u"+a b"_qs} << u"+a b"_qs << false << QString() << QString();
    // After "--", even a known option name is an operand, so variants stays false.
    QTest::newRow("after --, an option-like query") << QStringList{u"--"_qs, u"--variants"_qs} << u"--variants"_qs
                                                    << false << QString() << QString();
    // One empty argument is accepted as the single operand.
    QTest::newRow("empty query") << QStringList{QString()} << QString() << false << QString() << QString();
    QTest::newRow("unknown option") << QStringList{u"--bogus"_qs, u"a"_qs} << QString() << false << QString()
                                    << u"unknown option '--bogus'"_qs;
    QTest::newRow("value missing") << QStringList{u"a"_qs, u"--width"_qs} << QString() << false << QString()
                                   << u"--width needs a value"_qs;
    QTest::newRow("no query") << QStringList{u"--variants"_qs} << QString() << true << QString()
                              << u"give one QUERY"_qs;
    QTest::newRow("two queries") << QStringList{u"a"_qs, u"b"_qs} << QString() << false << QString()
                                 << u"give one QUERY"_qs;
}

void TestCliOptions::parse()
{
    QFETCH(QStringList, args);
    QFETCH(QString, query);
    QFETCH(bool, variants);
    QFETCH(QString, folder);
    QFETCH(QString, errorPart);
    const CliArguments parsed = parseCliArguments(kKwic, args);
    // Rows with an error check only the message. Their query, variants and folder columns are not
    // compared, which is why "no query" can list variants as true.
    if (!errorPart.isEmpty()) {
        QVERIFY2(parsed.error.contains(errorPart), qPrintable(parsed.error));
        return;
    }
    QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
    // The operands must be exactly the one query: neither more nor none.
    QCOMPARE(parsed.operands, QStringList{query});
    QCOMPARE(parsed.has(u"--variants"_qs), variants);
    // An option never given compares equal to a null QString, as the rows without --program-folder
    // expect.
    QCOMPARE(parsed.value(u"--program-folder"_qs), folder);
}

QTEST_GUILESS_MAIN(TestCliOptions)
#include "test_clioptions.moc"
