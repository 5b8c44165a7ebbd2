// The variant table as built from Unihan and OpenCC with the sample
// collection's edits: which characters fold and which stay apart, and the
// query text a variant search makes.

#include "likepattern.h"
#include "variantplan.h"
#include "variantquery.h"
#include "varianttable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {
// Returns an empty string when the file cannot be opened; initTestCase turns that into a failed
// size or emptiness check.
QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Both paths come from compile-time macros, so the generated table must already be installed when
// the test runs.
QString generatedText() { return readText(QStringLiteral(TAMVEX_INSTALL_DIR "/variant-classes.txt")); }
QString editsText() { return readText(QStringLiteral(TAMVEX_SOURCE_DIR "/collection/pages/variant-edits.txt")); }

// Looks up only the first code point of each string and asks one direction only: whether b is
// among a's members.
bool finds(const VariantTable &table, const QString &a, const QString &b)
{
    const std::u32string members = table.membersOf(a.toUcs4().front());
    return members.find(b.toUcs4().front()) != std::u32string::npos;
}
}

class TestVariants : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void foldsOrStaysApart_data();
    void foldsOrStaysApart();
    void readsEntries_data();
    void readsEntries();
    void queryText_data();
    void queryText();
    void planKeepsTypedTerms();
    void loadsBesideTheProgramsAndTheCollection_data();
    void loadsBesideTheProgramsAndTheCollection();
    void plantedEditsFileIsRefused_data();
    void plantedEditsFileIsRefused();
    void longGroupLineFindsEveryMember();
    void setsMatchAsTheirExpansions();

private:
    VariantTable m_table;     // generated + the collection's edits
    VariantTable m_generated; // generated only
};

// Both tables are built once and shared by every data row of the fold test.
void TestVariants::initTestCase()
{
    const QString generated = generatedText();
    // A threshold of 10,000 characters tells a built table apart from a missing file, which reads
    // as an empty string.
    QVERIFY2(generated.size() > 10000, "variant-classes.txt not built");
    QVERIFY(!editsText().isEmpty());
    // The edits text is read after the generated text, so its splits and joins apply on top of the
    // generated groups.
    m_table = VariantTable::fromTexts({ generated, editsText() });
    m_generated = VariantTable::fromTexts({ generated });
}

void TestVariants::foldsOrStaysApart_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("folds");
    // Apart already by the rules of the generated table, before any edit.
    QTest::addColumn<bool>("apartWithoutEdits");
    // A folding row never sets the rule column; only rows that stay apart can be apart by rule.
    const auto fold = [](const char *name, const char16_t *a, const char16_t *b) {
        QTest::newRow(name) << QString::fromUtf16(a) << QString::fromUtf16(b) << true << false;
    };
    const auto apart = [](const char *name, const char16_t *a, const char16_t *b, bool byRule) {
        QTest::newRow(name) << QString::fromUtf16(a) << QString::fromUtf16(b) << false << byRule;
    };
    // Each fold row is checked both ways against the combined table.
    fold("脈/脉: 脉 outside code page 950 is its simplified and variant form", u"脈", u"脉");
    fold("脈/衇: semantic variants (Unihan)", u"脈", u"衇");
    fold("脉/衇: both forms of 脈", u"脉", u"衇");
    fold("藥/葯: semantic variants", u"藥", u"葯");
    fold("药/藥: simplified outside code page 950", u"药", u"藥");
    fold("鍼/針: variant forms of needle", u"鍼", u"針");
    fold("针/鍼: simplified 针 reaches 鍼 through 針", u"针", u"鍼");
    fold("欬/咳: semantic variants", u"欬", u"咳");
    fold("痺/痹: semantic variants, Taiwan form", u"痺", u"痹");
    fold("黃/黄: 黄 outside code page 950", u"黃", u"黄");
    fold("麪/麵: semantic variants", u"麪", u"麵");
    fold("头/頭: simplified outside code page 950", u"头", u"頭");
    fold("发/發: simplified outside code page 950", u"发", u"發");
    fold("热/熱: simplified outside code page 950", u"热", u"熱");
    fold("裏/裡: variant forms of inside", u"裏", u"裡");
    // Rows marked true must also be apart in the generated table alone, before any edit.
    apart("后/後: 后 (queen) is in code page 950, not widened", u"后", u"後", true);
    apart("里/裏: 里 (village) is in code page 950", u"里", u"裏", true);
    apart("里/裡: 里 is in code page 950", u"里", u"裡", true);
    apart("干/乾: 干 (shield) is in code page 950", u"干", u"乾", true);
    apart("干/幹: 干 is in code page 950", u"干", u"幹", true);
    apart("乾/幹: share only the simplified 干", u"乾", u"幹", true);
    apart("云/雲: 云 (say) is in code page 950", u"云", u"雲", true);
    apart("余/餘: 余 (I) is in code page 950", u"余", u"餘", true);
    apart("谷/穀: 谷 (valley) is in code page 950", u"谷", u"穀", true);
    apart("症/證: symptom and pattern are distinct concepts", u"症", u"證", true);
    apart("症/癥: symptom and abdominal mass; 症 is in code page 950", u"症", u"癥", true);
    apart("證/癥: distinct concepts", u"證", u"癥", true);
    apart("芪/耆: a herb name written two ways, not variants", u"芪", u"耆", true);
    apart("發/髮: share only the simplified 发 (no transitive fold)", u"發", u"髮", true);
    // These three rows pass false: their pairs are split only by the collection's edits, so the
    // generated table alone is not checked.
    apart("余/予: a semantic variant of one dictionary, split by hand", u"余", u"予", false);
    apart("針/箴: needle and admonition, split by hand", u"針", u"箴", false);
    apart("麪/面: noodle and face, split by hand", u"麪", u"面", false);
}

// Runs one fold row against the combined table and, for rows apart by rule, against the generated
// table alone.
void TestVariants::foldsOrStaysApart()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, folds);
    QFETCH(bool, apartWithoutEdits);
    // Both directions are checked because a character's member list need not be symmetric; a link,
    // as in readsEntries, gives one side more members than the other.
    QCOMPARE(finds(m_table, a, b), folds);
    QCOMPARE(finds(m_table, b, a), folds);
    if (apartWithoutEdits) {
        QVERIFY(!finds(m_generated, a, b));
        QVERIFY(!finds(m_generated, b, a));
    }
}

// Each row builds a table from small texts and gives the exact members expected for one character:
// the character itself, then the others in code-point order.
void TestVariants::readsEntries_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("members");
    // The two group lines share b; the text after '#' must be ignored.
    const QString groups = QStringLiteral(u"ab\nbc # b is in two groups\n");
    // b is in both groups, so it finds a and c, and a comes before c by code point.
    QTest::newRow("group both ways") << QStringList{ groups } << QStringLiteral("b") << QStringLiteral("bac");
    // a shares a group only with b, so c, reached through b, is not added.
    QTest::newRow("groups do not chain") << QStringList{ groups } << QStringLiteral("a") << QStringLiteral("ab");
    QTest::newRow("member first, others in order") << QStringList{ groups } << QStringLiteral("c") << QStringLiteral("cb");
    QTest::newRow("no variants") << QStringList{ groups } << QStringLiteral("z") << QStringLiteral("z");
    // A line of the form s>x puts s into x's group, so s finds x and y.
    QTest::newRow("link takes the target's group") << QStringList{ QStringLiteral("xy\ns>x\n") } << QStringLiteral("s")
                                                   << QStringLiteral("sxy");
    // y finds x but not s: the link adds s only to what s finds.
    QTest::newRow("link's target finds the link only") << QStringList{ QStringLiteral("xy\ns>x\n") }
                                                       << QStringLiteral("y") << QStringLiteral("yx");
    // A split applies however late it appears, and removes the pair in both directions.
    QTest::newRow("split in a later text") << QStringList{ groups, QStringLiteral("-ba\n") } << QStringLiteral("a")
                                           << QStringLiteral("a");
    QTest::newRow("split before a join still wins") << QStringList{ QStringLiteral("-ab\n"), groups }
                                                    << QStringLiteral("b") << QStringLiteral("bc");
    // The split removes y from what s reaches through x, while x stays.
    QTest::newRow("split cuts the second hop") << QStringList{ QStringLiteral("xy\ns>x\n-sy\n") }
                                               << QStringLiteral("s") << QStringLiteral("sx");
    // An arrow in the wrong place makes the line join nothing, not even a with b.
    QTest::newRow("a misplaced arrow joins nothing") << QStringList{ QStringLiteral("ab>c\n") } << QStringLiteral("a")
                                                     << QStringLiteral("a");
    // The commented line, the empty and blank lines and the CR are ignored; the expected "ac"
    // means nothing after the tab joins a.
    QTest::newRow("comments, blanks and tabs") << QStringList{ QStringLiteral("# ab\n\n  \nac\tad\r\n") }
                                               << QStringLiteral("a") << QStringLiteral("ac");
}

// Converts the found code points back to a QString so a mismatch prints readably.
void TestVariants::readsEntries()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, character);
    QFETCH(QString, members);
    const std::u32string found = VariantTable::fromTexts(texts).membersOf(character.toUcs4().front());
    QCOMPARE(QString::fromUcs4(found.data(), qsizetype(found.size())), members);
}

// Expected rewrites of typed queries with the combined table: each character with variants becomes
// a bracketed set of itself and its members, and everything else stays as typed.
void TestVariants::queryText_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // 芪 stays bare, in line with 芪 and 耆 being apart.
    QTest::newRow("simplified herb") << QStringLiteral(u"黄芪") << QStringLiteral(u"[黄黃]芪");
    // 发 reaches both 發 and 髮, though those two stay apart from each other: member lists are per
    // character, not transitive.
    QTest::newRow("simplified symptoms") << QStringLiteral(u"头痛 发热")
                                         << QStringLiteral(u"[头頭]痛 [发発發髪髮][热熱𤍠]");
    QTest::newRow("pulse") << QStringLiteral(u"-脉浮") << QStringLiteral(u"-[脉脈衇]浮");
    // Prefix signs and the % and _ wildcards pass through, and 后 has no members besides itself.
    QTest::newRow("no variants, wildcards") << QStringLiteral(u"+后 %浮_") << QStringLiteral(u"+后 %浮_");
    // Only the bare 脉 is widened; the typed set stays exactly as written.
    QTest::newRow("a typed set is kept") << QStringLiteral(u"[脉]脉") << QStringLiteral(u"[脉][脉脈衇]");
    // With no closing bracket, the whole text is kept unchanged, including the 脉 after the
    // bracket.
    QTest::newRow("an unclosed set is kept") << QStringLiteral(u"浮[脉") << QStringLiteral(u"浮[脉");
    QTest::newRow("apostrophe") << QStringLiteral(u"脉's") << QStringLiteral(u"[脉脈衇]'s");
}

void TestVariants::queryText()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QCOMPARE(variantQueryText(typed, m_table), expected);
}

// A variant plan keeps the typed text for the terms while its SQL uses the widened sets, one LIKE
// clause for each term.
void TestVariants::planKeepsTypedTerms()
{
    const QueryPlan plan = buildVariantQuery(QStringLiteral(u"+脉 黄耆"), m_table);
    QCOMPARE(plan.mode, SearchMode::AnyTerm);
    // The leading '+' is gone from the terms and 耆 is not widened, while 黄 is.
    QCOMPARE(plan.TermsText, QStringLiteral(u"脉 黄耆"));
    QCOMPARE(plan.SqlText, QStringLiteral(u"select subject,htm from  maindata where 1=2  or content like '%[脉脈衇]%'"
                                          u"   or content like '%[黄黃]耆%' "));
    // An empty query yields exactly the SQL of the plain query builder.
    QCOMPARE(buildVariantQuery(QString(), m_table).SqlText, buildQuery(QString()).SqlText);
}

// Which files a collection kept elsewhere reads: the table beside the
// programs, the installed edits, then the collection's own edits.
void TestVariants::loadsBesideTheProgramsAndTheCollection_data()
{
    QTest::addColumn<QString>("installed");   // files beside the programs: "table", "edits"
    QTest::addColumn<QString>("collection");  // files in the collection's folder
    QTest::addColumn<QString>("members");     // what 甲 finds (itself, then by code point), or "!" and the file the failure names
    QTest::newRow("the installed table, no edits") << u"table"_qs << QString() << u"甲乙"_qs;
    QTest::newRow("installed edits add") << u"table edits"_qs << QString() << u"甲丙乙"_qs;
    QTest::newRow("the collection's edits add to the installed ones") << u"table edits"_qs << u"edits"_qs
                                                                     << u"甲丁丙乙"_qs;
    QTest::newRow("a split in the collection's edits wins") << u"table edits"_qs << u"split"_qs << u"甲丙"_qs;
    QTest::newRow("the installed table wins over a collection's copy") << u"table"_qs << u"table"_qs << u"甲乙"_qs;
    QTest::newRow("a collection's own table where none is installed") << QString() << u"table edits"_qs
                                                                      << u"甲丁乙"_qs;
    QTest::newRow("no table anywhere: the installed one is named") << QString() << u"edits"_qs
                                                                   << u"!install/variant-classes.txt"_qs;
    QTest::newRow("edits that are not UTF-8") << u"table"_qs << u"latin1"_qs << u"!collection/variant-edits.txt"_qs;
}

// Lays out install and collection folders with the files the row names, loads, and checks what 甲
// finds or which path the failure names.
void TestVariants::loadsBesideTheProgramsAndTheCollection()
{
    QFETCH(QString, installed);
    QFETCH(QString, collection);
    QFETCH(QString, members);
    QTemporaryDir dir;
    const QString install = dir.filePath(u"install"_qs);
    const QString folder = dir.filePath(u"collection"_qs);
    QVERIFY(QDir().mkpath(install) && QDir().mkpath(folder));
    // True only when the file opens and every byte is written.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    // The installed table and the installed and collection edits join 甲 to 乙, 丙 and 丁
    // respectively, so the expected members show which files were read.
    const QByteArray table = u"甲乙\n"_qs.toUtf8();
    if (installed.contains(u"table"_qs))
        QVERIFY(write(install + u"/variant-classes.txt"_qs, table));
    if (installed.contains(u"edits"_qs))
        QVERIFY(write(install + u"/variant-edits.txt"_qs, u"甲丙\n"_qs.toUtf8()));
    if (collection.contains(u"table"_qs))
        QVERIFY(write(folder + u"/variant-classes.txt"_qs, table));
    if (collection.contains(u"edits"_qs))
        QVERIFY(write(folder + u"/variant-edits.txt"_qs, u"甲丁\n"_qs.toUtf8()));
    // Both "edits" and "split" write the same file; each row uses at most one of them.
    if (collection.contains(u"split"_qs))
        QVERIFY(write(folder + u"/variant-edits.txt"_qs, u"-甲乙\n"_qs.toUtf8()));
    // A single byte that is not valid UTF-8 on its own.
    if (collection.contains(u"latin1"_qs))
        QVERIFY(write(folder + u"/variant-edits.txt"_qs, QByteArray("\xE9\n")));

    const Result<VariantTable> loaded = VariantTable::load(install, folder);
    if (members.startsWith(u'!')) {
        QVERIFY(!loaded.ok());
        // mid drops the '!' and filePath makes the path absolute, so the description must name the
        // full path of the failing file.
        QVERIFY2(loaded.failure().description.contains(dir.filePath(members.mid(1))),
                 qPrintable(loaded.failure().description));
        return;
    }
    // The description is read only when loading failed.
    QVERIFY2(loaded.ok(), loaded.ok() ? "" : qPrintable(loaded.failure().description));
    const std::u32string found = loaded.value().membersOf(U'甲');
    QCOMPARE(QString::fromUcs4(found.data(), qsizetype(found.size())), members);
}

void TestVariants::plantedEditsFileIsRefused_data()
{
    QTest::addColumn<QString>("planted");
    QTest::addColumn<QString>("reason");
    // Loading must not block on a FIFO that no one writes, or the test would hang.
    QTest::newRow("FIFO without a writer") << u"fifo"_qs << u"not a regular file"_qs;
    QTest::newRow("link to /dev/zero") << u"zero"_qs << u"not a regular file"_qs;
    // The file is 17 << 20 = 17,825,792 bytes, above the 16 MB limit of 16,777,216, without
    // writing that much data.
    QTest::newRow("sparse file of 17 MB") << u"large"_qs << u"larger than 16 MB"_qs;
    QTest::newRow("folder") << u"folder"_qs << u"folder"_qs;
}

// variant-edits.txt as another user could leave it: never waited for,
// never read into memory, and the failure says which file and why.
void TestVariants::plantedEditsFileIsRefused()
{
    // Each row plants one kind of non-file or oversized file as the edits file and expects a
    // failure naming that path and the reason.
    QFETCH(QString, planted);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // A real generated table sits beside it, so the edits file is the only cause of the failure.
    QVERIFY(QFile::copy(QStringLiteral(TAMVEX_INSTALL_DIR "/variant-classes.txt"), dir.filePath(u"variant-classes.txt"_qs)));
    const QString edits = dir.filePath(u"variant-edits.txt"_qs);
    const QByteArray native = QFile::encodeName(edits);
    if (planted == u"fifo"_qs)
        QCOMPARE(::mkfifo(native.constData(), 0644), 0);
    else if (planted == u"zero"_qs)
        QVERIFY(QFile::link(u"/dev/zero"_qs, edits));
    else if (planted == u"large"_qs) {
        QFile large(edits);
        QVERIFY(large.open(QIODevice::WriteOnly) && large.resize(qint64(17) << 20));
    } else
        QVERIFY(QDir().mkdir(edits));
    // The same folder serves as both install and collection folder.
    const Result<VariantTable> table = VariantTable::load(dir.path(), dir.path());
    QVERIFY(!table.ok());
    QVERIFY2(table.failure().description.contains(edits) && table.failure().description.contains(reason),
             qPrintable(table.failure().description));
}

// One group line of 10,000 characters is a group of 10,000 members, read in
// the time of its length (not of the 50 million pairs it makes).
void TestVariants::longGroupLineFindsEveryMember()
{
    // Builds one line of the 10,000 consecutive code points from U+4E00 to U+4E00 + 9999.
    QString line;
    for (char32_t c = 0x4E00; c < 0x4E00 + 10000; ++c)
        line += QString::fromUcs4(&c, 1);
    // The second line splits the first two members apart.
    const VariantTable table = VariantTable::fromTexts({ line + u"\n"_qs + u"-\u4E00\u4E01\n"_qs });
    const std::u32string first = table.membersOf(0x4E00);
    // 10,000 members less the split one gives 9,999, including U+4E00 itself at the front.
    QCOMPARE(first.size(), std::size_t(9999)); // all but the split 丁
    QCOMPARE(first.front(), char32_t(0x4E00));
    QVERIFY(first.find(0x4E01) == std::u32string::npos);
    // The last member is not split from anything, so it keeps all 10,000, itself first and the
    // rest in ascending order.
    const std::u32string last = table.membersOf(0x4E00 + 9999);
    QCOMPARE(last.size(), std::size_t(10000));
    QCOMPARE(last.front(), char32_t(0x4E00 + 9999));
    QVERIFY(std::is_sorted(last.begin() + 1, last.end()));
}

// A pattern with sets matches exactly when one of the plain patterns it
// stands for (each set replaced by one member) matches: the slow reference,
// each expansion answered by the plain byte search.
void TestVariants::setsMatchAsTheirExpansions()
{
    // Only the last entry is ASCII; cjk below takes the first seven, so patterns are built from
    // CJK entries only.
    const QStringList alphabet = { u"脈"_qs, u"脉"_qs, u"衇"_qs, u"黃"_qs, u"耆"_qs, u"𤍠"_qs, u"熱"_qs, u"a"_qs };
    // A fixed seed makes every run use the same 3,000 cases.
    QRandomGenerator random(17);
    const auto pick = [&](const QStringList &from) { return from[int(random.bounded(quint32(from.size())))]; };
    const QStringList cjk = alphabet.mid(0, 7);
    int matched = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray value;
        // Up to eleven items, each with a one-in-eight chance of being a lone byte, so the value
        // need not be valid UTF-8.
        for (int i = int(random.bounded(12u)); i > 0; --i)
            value += random.bounded(8u) == 0 ? QByteArray("\xE8") : pick(alphabet).toUtf8();
        // "%" + 1 to 3 positions (a character or a set of 1 to 3) per piece, 1 or 2 pieces.
        QList<QStringList> positions; // members of each position, in pattern order
        // Position counts at each piece's end; expand inserts a '%' before the position at each
        // such count.
        QList<int> pieceEnds;
        QString pattern = u"%"_qs;
        // random.bounded(2u) is 0 or 1, so the loop makes one or two pieces; positions and members
        // run from 1 to 3 the same way, and members may repeat.
        for (int piece = int(random.bounded(2u)); piece >= 0; --piece) {
            for (int k = int(random.bounded(3u)); k >= 0; --k) {
                QStringList members;
                for (int m = int(random.bounded(3u)); m >= 0; --m)
                    members << pick(cjk);
                positions << members;
                pattern += members.size() == 1 ? members.front() : u"["_qs + members.join(QString()) + u"]"_qs;
            }
            pieceEnds << int(positions.size());
            pattern += u"%"_qs;
        }
        bool anyExpansion = false;
        // Builds every plain pattern depth first and stops at the first one that matches. For
        // %[脈脉]耆%熱%, pieceEnds is {2, 3}: the branches build %脈耆 and %脉耆, the third position adds
        // "%熱", and the leaf appends '%', giving %脈耆%熱% and %脉耆%熱%.
        const std::function<void(int, QString)> expand = [&](int at, QString plain) {
            if (anyExpansion)
                return;
            if (at == positions.size()) {
                // Each expansion is set-free, so its compile result is taken as valid without a
                // check.
                anyExpansion = LikePattern::compile(plain + u"%"_qs).value().matches(value.toStdString());
                return;
            }
            for (const QString &member : positions[at])
                expand(at + 1, plain + (pieceEnds.contains(at) ? u"%"_qs : QString()) + member);
        };
        expand(0, u"%"_qs);
        const Result<LikePattern> compiled = LikePattern::compile(pattern);
        QVERIFY(compiled.ok());
        // The set pattern must agree with the expansions on both outcomes, and a failure prints
        // the pattern and value.
        QVERIFY2(compiled.value().matches(value.toStdString()) == anyExpansion,
                 qPrintable(pattern + u" on "_qs + QString::fromUtf8(value)));
        matched += anyExpansion ? 1 : 0;
    }
    // The threshold is a tenth of the rounds, so a matcher that never matches fails here as well.
    QVERIFY(matched > 300); // both outcomes are reached
}

QTEST_GUILESS_MAIN(TestVariants)
#include "test_variants.moc"
