// The extended query language: what the parser accepts and refuses, and
// what the matcher makes of a record's content, held against the small
// evaluator of referenceevaluator.h on fixtures that show each rule.
#include "extendedmatcher.h"
#include "extendedqueryparser.h"
#include "referenceevaluator.h"
#include "translation.h"
#include "varianttable.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Parses, compiles and evaluates one query on one content; a query that does not read or compile
// stops the whole test program with qFatal, since every query handed here is meant to be well
// formed. It also asks matches() on the UTF-8 bytes, so every fixture and every random round
// checks both ways of matching against each other.
ExtendedMatch evaluate(const QString &query, const QString &content, const VariantTable *variants = nullptr)
{
    const ParsedExtendedQuery parsed = parseExtendedQuery(query);
    if (!parsed.ok())
        qFatal("query not read: %s", qPrintable(parsed.error->message));
    auto matcher = ExtendedMatcher::compile(parsed.query, variants);
    if (!matcher.ok())
        qFatal("query not compiled: %s", qPrintable(matcher.failure().description));
    ExtendedMatch match = matcher->evaluate(content);
    // The search's question, asked without places, must get the same answer.
    const QByteArray utf8 = content.toUtf8();
    if (matcher->matches(std::string_view(utf8.constData(), std::size_t(utf8.size()))) != match.matches)
        qFatal("matches() and evaluate() differ for %s", qPrintable(query));
    return match;
}

// Turns the matcher's code point spans into the reference's set of begin and end pairs; the set
// orders them and merges equal ones, so the order the matcher lists them in does not matter.
std::set<Reference::Span> spansOf(const ExtendedMatch &match)
{
    std::set<Reference::Span> spans;
    for (const CodePointSpan &s : match.spans)
        spans.emplace(s.begin, s.end);
    return spans;
}

// Writes spans as half-open ranges, as "[0,2) [3,5)", so a failed comparison shows where the two
// differ.
QString shown(const std::set<Reference::Span> &spans)
{
    QStringList parts;
    for (const auto &[b, e] : spans)
        parts << u"[%1,%2)"_s.arg(b).arg(e);
    return parts.join(u' ');
}

// The variant fixture: 脈 and 脉 find each other, as the table has them.
const QString VariantLines = u"脈脉\n"_s;
}

class TestExtendedQuery : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // English messages are installed for every test, since the malformed rows compare the English
    // texts word for word.
    void initTestCase() { Translation::install(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void rules_data();
    void rules();
    void randomQueriesAgreeWithTheRules();
    void malformed_data();
    void malformed();
    void wellFormed_data();
    void wellFormed();
    void messageInTraditionalChinese();
    void manyOccurrencesStayFast();
    void spansKnowTheirTerms();
    void candidatesAreTheUnitsWithoutExclusions();
};

void TestExtendedQuery::rules_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("matches");
    QTest::addColumn<int>("taking"); // how many occurrences take part

    // Characters between: punctuation, blanks and line breaks do not count.
    QTest::newRow("punctuation between, within") << u"甲 NEAR/2 丁"_s << u"甲乙，丙丁"_s << true << 2;
    QTest::newRow("punctuation between, too far") << u"甲 NEAR/1 丁"_s << u"甲乙，丙丁"_s << false << 0;
    // The blanks, the corner brackets and the line break all fall out, leaving a distance of zero.
    QTest::newRow("blanks and line breaks between") << u"甲 NEAR/0 丁"_s << u"甲 「\n」　丁"_s << true << 2;
    QTest::newRow("digits count") << u"甲 NEAR/1 丁"_s << u"甲12丁"_s << false << 0;
    // Occurrences left to right without overlap.
    QTest::newRow("overlap is no occurrence") << u"意樂 NEAR/7 增上意樂"_s << u"增上意樂"_s << false << 0;
    QTest::newRow("overlap, another occurrence") << u"意樂 NEAR/7 增上意樂"_s << u"增上意樂，意樂"_s << true << 2;
    // Occurrences of 甲甲 are taken from the left without overlap: only [0,2), which has a 甲 before
    // 乙; the 甲甲 at 1 that would touch 乙 is never taken.
    QTest::newRow("left to right, not every start") << u"甲甲 NEAR/0 乙"_s << u"甲甲甲乙"_s << false << 0;
    // A unit paired with itself needs two separate occurrences: 甲乙甲 has them one apart, 乙甲乙 has
    // only one.
    QTest::newRow("same unit twice") << u"甲 NEAR/1 甲"_s << u"甲乙甲"_s << true << 2;
    QTest::newRow("same unit once") << u"甲 NEAR/5 甲"_s << u"乙甲乙"_s << false << 0;
    // Order: NEAR either way, BEFORE only forwards.
    QTest::newRow("near, reversed") << u"芍藥 NEAR/5 桂枝"_s << u"桂枝三兩芍藥三兩"_s << true << 2;
    QTest::newRow("before, in order") << u"桂枝 BEFORE/5 芍藥"_s << u"桂枝三兩芍藥三兩"_s << true << 2;
    QTest::newRow("before, reversed") << u"芍藥 BEFORE/5 桂枝"_s << u"桂枝三兩芍藥三兩"_s << false << 0;
    QTest::newRow("before, adjacent") << u"桂 BEFORE/0 枝"_s << u"桂枝"_s << true << 2;
    // Only the occurrences of a satisfying pair take part.
    QTest::newRow("five times, one pair") << u"桂枝 NEAR/2 芍藥"_s << u"桂枝甲桂枝乙丙丁戊己桂枝庚辛壬癸桂枝子丑寅卯辰桂枝芍藥"_s << true << 2;
    // The first 甲 has an 乙 on each side, both within one; the last 甲 has three 丙 before it, so the
    // spans are 乙, 甲 and 乙.
    QTest::newRow("two partners") << u"甲 NEAR/1 乙"_s << u"乙甲乙丙丙丙甲"_s << true << 3;
    // Chains: neighbours only.
    QTest::newRow("chain holds") << u"甲 NEAR/1 乙 BEFORE/1 丙"_s << u"乙子甲丑丙"_s << false << 0;
    QTest::newRow("chain through the middle") << u"甲 NEAR/1 乙 BEFORE/1 丙"_s << u"甲子乙丑丙"_s << true << 3;
    // A middle occurrence must satisfy both its links at once: 乙 touches 甲 but has 子 before 丙.
    QTest::newRow("chain, middle near one end only") << u"甲 NEAR/0 乙 NEAR/0 丙"_s << u"甲乙子丙"_s << false << 0;
    // The later 甲乙 satisfies its own link but has no 丙 near its 乙, so only the first three
    // characters take part.
    QTest::newRow("chain, far occurrences left out") << u"甲 NEAR/0 乙 NEAR/0 丙"_s << u"甲乙丙子子子甲乙"_s << true << 3;
    QTest::newRow("chain ends may overlap") << u"甲乙 NEAR/0 丙 NEAR/0 甲"_s << u"甲乙丙甲"_s << true << 3;
    // Alternatives and exclusions.
    QTest::newRow("alternative, second") << u"桂枝|肉桂 NEAR/1 芍藥"_s << u"肉桂子芍藥"_s << true << 2;
    QTest::newRow("alternative, both occur") << u"桂枝|肉桂"_s << u"桂枝肉桂"_s << true << 2;
    // Both alternatives find a stretch starting at 0, [0,1) and [0,2), and both take part.
    QTest::newRow("alternatives overlap") << u"桂|桂枝"_s << u"桂枝"_s << true << 2;
    QTest::newRow("exclusion inside the compound") << u"舍利-舍利弗"_s << u"舍利弗言"_s << false << 0;
    QTest::newRow("exclusion outside the compound") << u"舍利-舍利弗"_s << u"舍利弗見舍利"_s << true << 1;
    // An excluded compound covers the occurrence wherever the compound begins, here one character
    // before 甘草.
    QTest::newRow("exclusion before the term") << u"甘草-炙甘草"_s << u"炙甘草二兩"_s << false << 0;
    QTest::newRow("two exclusions") << u"甘草-炙甘草-生甘草"_s << u"炙甘草生甘草甘草"_s << true << 1;
    // The 甘草 beside 大棗 is inside 炙甘草 and so is no occurrence; the free 甘草 has six characters
    // before 大棗.
    QTest::newRow("exclusion in a near operand") << u"甘草-炙甘草 NEAR/2 大棗"_s << u"甘草甲乙丙炙甘草大棗"_s << false << 0;
    // An exclusion belongs to the alternative it is written on: 炙甘草 as the second alternative has
    // none.
    QTest::newRow("exclusion of one alternative only") << u"甘草-炙甘草|炙甘草"_s << u"炙甘草"_s << true << 1;
    // Inside brackets a dash belongs to the set and starts no exclusion.
    QTest::newRow("dash in a set is no exclusion") << u"[乙-甲]子"_s << u"甲子"_s << true << 1;
    // "!" clauses: nothing of them takes part.
    QTest::newRow("not, absent") << u"桂枝 !麻黃"_s << u"桂枝湯"_s << true << 1;
    QTest::newRow("not, present") << u"桂枝 !麻黃"_s << u"桂枝麻黃湯"_s << false << 0;
    // The ! clause forbids only a free 麻黃; the 麻黃 inside 麻黃根 is excluded, so nothing is forbidden.
    QTest::newRow("not, only inside the compound") << u"桂枝 !麻黃-麻黃根"_s << u"桂枝麻黃根"_s << true << 1;
    // A ! clause with alternatives forbids each of them.
    QTest::newRow("not, alternatives") << u"桂枝 !麻黃|杏仁"_s << u"桂枝杏仁"_s << false << 0;
    QTest::newRow("clauses all hold") << u"桂枝 芍藥 !麻黃"_s << u"芍藥桂枝"_s << true << 2;
    // Wildcards inside a near operand: the shortest match from each start.
    QTest::newRow("percent inside") << u"桂%湯 NEAR/1 主之"_s << u"桂枝加葛根湯主之"_s << true << 2;
    QTest::newRow("underscore inside") << u"桂_湯 NEAR/0 主之"_s << u"桂枝湯主之"_s << true << 2;
    QTest::newRow("set inside") << u"[桂麻]黃 NEAR/0 湯"_s << u"麻黃湯"_s << true << 2;
    // The only 枝 follows 桂, which the negated set refuses.
    QTest::newRow("negated set inside") << u"[!桂]枝 NEAR/0 湯"_s << u"桂枝湯"_s << false << 0;
    QTest::newRow("letters case-blind") << u"abc NEAR/1 湯"_s << u"ABC湯"_s << true << 2;
}

void TestExtendedQuery::rules()
{
    QFETCH(QString, query);
    QFETCH(QString, content);
    QFETCH(bool, matches);
    QFETCH(int, taking);
    const ExtendedMatch match = evaluate(query, content);
    // The reference evaluator is first held to the hand-written answer, so a fault in it cannot
    // pass as agreement.
    const Reference::Outcome expected = Reference::Evaluator().run(query, content);
    QCOMPARE(expected.matches, matches); // the reference itself reads the rules so
    QCOMPARE(int(expected.taking.size()), taking);
    QCOMPARE(match.matches, matches);
    QCOMPARE(shown(spansOf(match)), shown(expected.taking));
    // byteSpans and terms run parallel to spans, one entry for each.
    QCOMPARE(match.byteSpans.size(), match.spans.size());
    QCOMPARE(match.terms.size(), match.spans.size());
}

void TestExtendedQuery::randomQueriesAgreeWithTheRules()
{
    // Short texts of a few characters, punctuation among them, and queries
    // of every shape over them, folding 脈 and 脉 for half of them.
    const VariantTable variants = VariantTable::fromTexts({VariantLines});
    // The reference takes variants as a map from each character to its whole group, here both
    // characters to 脈脉, as the one-line table above has them.
    const QHash<char32_t, QString> referenceVariants{{U'脈', u"脈脉"_s}, {U'脉', u"脈脉"_s}};
    const QStringList characters{u"甲"_s, u"乙"_s, u"脈"_s, u"脉"_s, u"，"_s, u" "_s};
    const QStringList terms{u"甲"_s, u"乙"_s, u"甲乙"_s, u"乙甲"_s, u"脈"_s, u"甲%乙"_s, u"_乙"_s, u"[甲脈]"_s,
                            u"甲-甲乙"_s, u"乙-甲乙|脈"_s, u"甲甲"_s};
    // Some texts long and mostly punctuation, so that the characters
    // between are counted over long stretches, read again and again.
    const QStringList sparse{u"甲"_s, u"乙"_s, u"，"_s, u"，"_s, u"，"_s, u"。"_s, u"\n"_s, u"　"_s};
    // A fixed seed makes every run draw the same texts and queries, so a failure can be repeated.
    QRandomGenerator random(29);
    const auto pick = [&](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    for (int round = 0; round < 3400; ++round) {
        // The last 400 rounds draw 30 to 69 pieces from the sparse list with distances up to 11;
        // the others draw 1 to 10 pieces with distances up to 2.
        const bool longText = round >= 3000;
        QString content;
        for (int i = longText ? random.bounded(30, 70) : random.bounded(1, 11); i > 0; --i)
            content += pick(longText ? sparse : characters);
        QString query = pick(terms);
        bool negated = false; // a "!" clause stands alone
        for (int i = random.bounded(0, 3); i > 0; --i) {
            // After a ! clause only a blank or another ! may follow, shapes 0 and 1, since a !
            // term cannot stand beside NEAR/ or BEFORE/.
            const int shape = negated ? random.bounded(2) : random.bounded(4);
            negated = shape == 1;
            query += shape == 0   ? u" "_s
                     : shape == 1 ? u" !"_s
                     : shape == 2 ? u" NEAR/%1 "_s.arg(random.bounded(longText ? 12 : 3))
                                  : u" BEFORE/%1 "_s.arg(random.bounded(longText ? 12 : 3));
            query += pick(terms);
        }
        // Odd rounds fold variants, with the same table given to the matcher and to the reference.
        const bool folding = round % 2;
        const ExtendedMatch match = evaluate(query, content, folding ? &variants : nullptr);
        const Reference::Outcome expected
            = Reference::Evaluator(folding ? referenceVariants : QHash<char32_t, QString>{}).run(query, content);
        // Fails on the first disagreement, naming the query, the content, whether variants were
        // folded and both answers.
        if (match.matches != expected.matches || spansOf(match) != expected.taking)
            QFAIL(qPrintable(u"%1 in «%2»%3: %4 %5, expected %6 %7"_s.arg(query, content, folding ? u" (variants)"_s : QString())
                                 .arg(match.matches)
                                 .arg(shown(spansOf(match)))
                                 .arg(expected.matches)
                                 .arg(shown(expected.taking))));
    }
}

void TestExtendedQuery::malformed_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<ExtendedQueryProblem>("problem");
    QTest::addColumn<int>("term");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("message");
    using P = ExtendedQueryProblem;
    QTest::newRow("operator first") << u"NEAR/5 桂枝"_s << P::TermMissingBefore << 0 << 0 << u"A term is missing before NEAR/5."_s;
    QTest::newRow("operator last") << u"桂枝 芍藥 NEAR/5"_s << P::TermMissingAfter << 2 << 6
                                   << u"A term is missing after term 2."_s;
    // The fault is the second operator, at 10, reported as following term 1.
    QTest::newRow("two operators") << u"桂枝 NEAR/5 BEFORE/2 芍藥"_s << P::TermMissingAfter << 1 << 10
                                   << u"A term is missing after term 1."_s;
    QTest::newRow("no number") << u"桂枝 NEAR/ 芍藥"_s << P::BadDistance << 1 << 3
                               << u"NEAR/ after term 1 needs a number of characters from 0 to 999, as in NEAR/5."_s;
    // BEFORE/1000 is reported at 3, where the operator begins, and the message names BEFORE/ while
    // its example stays NEAR/5.
    QTest::newRow("above 999") << u"桂枝 BEFORE/1000 芍藥"_s << P::BadDistance << 1 << 3
                               << u"BEFORE/ after term 1 needs a number of characters from 0 to 999, as in NEAR/5."_s;
    QTest::newRow("not a number") << u"桂枝 NEAR/5a 芍藥"_s << P::BadDistance << 1 << 3
                                  << u"NEAR/ after term 1 needs a number of characters from 0 to 999, as in NEAR/5."_s;
    QTest::newRow("empty alternative") << u"桂枝||芍藥"_s << P::EmptyAlternative << 1 << 3
                                       << u"Term 1 has an empty alternative: write a term on each side of |, as in 桂枝|肉桂."_s;
    // A | at the very end leaves an empty alternative at the end of the query, position 6.
    QTest::newRow("bar at the end") << u"甘草 桂枝|"_s << P::EmptyAlternative << 2 << 6
                                    << u"Term 2 has an empty alternative: write a term on each side of |, as in 桂枝|肉桂."_s;
    QTest::newRow("lone not") << u"桂枝 !"_s << P::LoneNot << 2 << 3
                              << u"Term 2 is a lone !: write the term to leave out right after it, as in !麻黃."_s;
    QTest::newRow("lone minus at the end") << u"甘草-"_s << P::LoneMinus << 1 << 2
                                           << u"Term 1 has a - with nothing after it: write the compound to leave out right after it, as in 甘草-炙甘草."_s;
    QTest::newRow("minus first in a later term") << u"桂枝 -麻黃"_s << P::LoneMinus << 2 << 3
                                                 << u"Term 2 has a - with nothing before it: write the term first and then the compound to leave out, as in 甘草-炙甘草."_s;
    QTest::newRow("unclosed set") << u"桂枝 [甲乙"_s << P::UnclosedSet << 2 << 3 << u"Term 2 has a [ that no ] closes."_s;
    QTest::newRow("unclosed set in an exclusion") << u"甘草-[炙"_s << P::UnclosedSet << 1 << 3
                                                  << u"Term 1 has a [ that no ] closes."_s;
    QTest::newRow("leading minus") << u"-桂枝 芍藥"_s << P::ModeSign << 1 << 0
                                   << u"An extended query does not begin with + or -: every term must occur. To find one term or another, join them with |, as in 桂枝|肉桂."_s;
    QTest::newRow("leading plus") << u"+桂枝 芍藥"_s << P::ModeSign << 1 << 0
                                  << u"An extended query does not begin with + or -: every term must occur. To find one term or another, join them with |, as in 桂枝|肉桂."_s;
    QTest::newRow("not beside near") << u"桂枝 NEAR/5 !芍藥"_s << P::NegatedInChain << 2 << 10
                                     << u"Term 2 begins with ! and cannot stand beside NEAR/ or BEFORE/."_s;
    // Here the place is that of NEAR/5, 4, not that of the !.
    QTest::newRow("not before near") << u"!桂枝 NEAR/5 芍藥"_s << P::NegatedInChain << 1 << 4
                                     << u"Term 1 begins with ! and cannot stand beside NEAR/ or BEFORE/."_s;
    QTest::newRow("percent alone") << u"桂枝 NEAR/3 %"_s << P::MatchesNothing << 2 << 10
                                   << u"Term 2 is only %: it stands for no character to look for."_s;
    // Only the start of this message is fixed, which malformed checks with startsWith.
    QTest::newRow("backward range") << u"[z-a]"_s << P::BadPattern << 1 << 0 << QString();
}

void TestExtendedQuery::malformed()
{
    QFETCH(QString, query);
    QFETCH(ExtendedQueryProblem, problem);
    QFETCH(int, term);
    QFETCH(int, position);
    QFETCH(QString, message);
    const ParsedExtendedQuery parsed = parseExtendedQuery(query);
    QVERIFY(!parsed.ok());
    // A failed reading keeps no clauses.
    QVERIFY(parsed.query.clauses.empty());
    QCOMPARE(parsed.error->problem, problem);
    QCOMPARE(parsed.error->term, term);
    QCOMPARE(parsed.error->position, position);
    if (message.isEmpty())
        QVERIFY(parsed.error->message.startsWith(u"Term 1 cannot be read: "_s));
    else
        QCOMPARE(parsed.error->message, message);
}

void TestExtendedQuery::wellFormed_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<ExtendedQuery>("expected");
    // Builds one alternative: a term with the compounds excluded from it.
    const auto alt = [](const QString &term, const QStringList &exclusions = {}) {
        return ExtendedAlternative{term, exclusions};
    };
    // An empty query reads as no clauses, not as an error.
    QTest::newRow("empty") << QString() << ExtendedQuery{};
    QTest::newRow("clauses between runs of blanks")
        << u"桂枝   芍藥"_s
        << ExtendedQuery{{ExtendedClause{false, {ExtendedUnit{{alt(u"桂枝"_s)}}}, {}},
                          ExtendedClause{false, {ExtendedUnit{{alt(u"芍藥"_s)}}}, {}}}};
    // Three units joined by two links; NEAR/05 reads as distance 5, and the exclusion 白芍藥 stays on
    // 芍藥 alone.
    QTest::newRow("chain")
        << u"桂枝|肉桂 NEAR/05 芍藥-白芍藥 BEFORE/0 湯"_s
        << ExtendedQuery{{ExtendedClause{false,
                                         {ExtendedUnit{{alt(u"桂枝"_s), alt(u"肉桂"_s)}},
                                          ExtendedUnit{{alt(u"芍藥"_s, {u"白芍藥"_s})}}, ExtendedUnit{{alt(u"湯"_s)}}},
                                         {ProximityLink{Proximity::Near, 5}, ProximityLink{Proximity::Before, 0}}}}};
    // The | inside the brackets stays in the set instead of splitting alternatives, and lower-case
    // near/5 is no operator but a term of its own clause.
    QTest::newRow("not and sets")
        << u"!麻黃|[甲|乙] near/5"_s
        << ExtendedQuery{{ExtendedClause{true, {ExtendedUnit{{alt(u"麻黃"_s), alt(u"[甲|乙]"_s)}}}, {}},
                          ExtendedClause{false, {ExtendedUnit{{alt(u"near/5"_s)}}}, {}}}};
    // 999 is the largest distance taken, and a + is refused only at the very start, so here it is
    // part of the second term.
    QTest::newRow("999 and a plus inside")
        << u"甲 NEAR/999 +乙"_s
        << ExtendedQuery{{ExtendedClause{false, {ExtendedUnit{{alt(u"甲"_s)}}, ExtendedUnit{{alt(u"+乙"_s)}}},
                                         {ProximityLink{Proximity::Near, 999}}}}};
}

void TestExtendedQuery::wellFormed()
{
    QFETCH(QString, query);
    QFETCH(ExtendedQuery, expected);
    const ParsedExtendedQuery parsed = parseExtendedQuery(query);
    QVERIFY2(parsed.ok(), parsed.error ? qPrintable(parsed.error->message) : "");
    QVERIFY(parsed.query == expected);
}

void TestExtendedQuery::messageInTraditionalChinese()
{
    QVERIFY(Translation::install(QLocale(QLocale::Chinese, QLocale::Taiwan)));
    const ParsedExtendedQuery parsed = parseExtendedQuery(u"桂枝 芍藥 NEAR/5"_s);
    // The English messages go back before any check, so a failure below leaves no Chinese messages
    // for the tests that follow.
    Translation::install(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(parsed.error);
    QCOMPARE(parsed.error->message, u"第 2 個字詞後缺少字詞"_s);
}

void TestExtendedQuery::manyOccurrencesStayFast()
{
    // 20,000 occurrences of each side with none near another: a look at
    // every pair would take minutes.
    QString content;
    // Each repetition puts 甲 ten characters before 乙 and 乙 ten before the next 甲, so no link of
    // the chain holds anywhere.
    for (int i = 0; i < 20000; ++i)
        content += u"甲子子子子子子子子子子乙子子子子子子子子子子"_s;
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!evaluate(u"甲 NEAR/3 乙 BEFORE/3 甲"_s, content).matches);
    // The tail 甲乙甲 makes the one chain that holds, with its three spans.
    content += u"甲乙甲"_s;
    const ExtendedMatch match = evaluate(u"甲 NEAR/3 乙 BEFORE/3 甲"_s, content);
    QVERIFY(match.matches);
    QCOMPARE(match.spans.size(), std::size_t(3));
    // The timer covers both evaluations, each of which also runs matches().
    QVERIFY2(timer.elapsed() < 20000, "the chain looked at every pair");
}

void TestExtendedQuery::spansKnowTheirTerms()
{
    // The marks count by term: each span names the alternative that found
    // it, the first in the query when two found the same stretch.
    const ParsedExtendedQuery parsed = parseExtendedQuery(u"!麻黃 桂|桂枝 NEAR/2 芍藥 桂"_s);
    auto matcher = ExtendedMatcher::compile(parsed.query);
    QVERIFY(matcher.ok());
    // terms() lists the alternatives of the clauses that are not ! clauses, in query order, so 麻黃
    // is absent and 桂 appears twice.
    QCOMPARE(matcher->terms(), (QStringList{u"桂"_s, u"桂枝"_s, u"芍藥"_s, u"桂"_s}));
    const ExtendedMatch match = matcher->evaluate(u"桂枝芍藥"_s);
    QVERIFY(match.matches);
    // The last clause's 桂 finds [0,1) too, but that stretch is listed once, under term 0;
    // match.terms gives for each span its index in terms().
    QCOMPARE(match.spans, (std::vector<CodePointSpan>{{0, 1}, {0, 2}, {2, 4}}));
    QCOMPARE(match.terms, (std::vector<int>{0, 1, 2}));
}

void TestExtendedQuery::candidatesAreTheUnitsWithoutExclusions()
{
    const ParsedExtendedQuery parsed = parseExtendedQuery(u"桂枝|肉桂-肉桂枝 NEAR/5 芍藥 !麻黃 湯"_s);
    auto matcher = ExtendedMatcher::compile(parsed.query);
    QVERIFY(matcher.ok());
    // One list per unit of the clauses that are not ! clauses, each alternative wrapped in %; the
    // exclusion 肉桂枝 and the ! clause give no pattern.
    const std::vector<QStringList> expected{{u"%桂枝%"_s, u"%肉桂%"_s}, {u"%芍藥%"_s}, {u"%湯%"_s}};
    QCOMPARE(matcher->candidatePatterns(), expected);
}

QTEST_GUILESS_MAIN(TestExtendedQuery)
#include "test_extendedquery.moc"
