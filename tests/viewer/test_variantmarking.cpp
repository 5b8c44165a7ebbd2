// The marker of a variant search: every printed form of a term's characters
// is marked, by the same rules as an exact term, and the page's bytes
// outside the marks come through untouched.

#include "big5testing.h"
#include "pagemarker.h"
#include "variantmarking.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Reads each file that opens and passes all their texts to VariantTable::fromTexts; a file that
// fails to open is skipped without error, so initTestCase's non-empty check is what fails if
// neither file loads.
VariantTable sampleTable()
{
    QStringList texts;
    for (const QString &path : { QStringLiteral(TAMVEX_INSTALL_DIR "/variant-classes.txt"),
                                QStringLiteral(TAMVEX_SOURCE_DIR "/collection/pages/variant-edits.txt") }) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            texts.append(QString::fromUtf8(file.readAll()));
    }
    return VariantTable::fromTexts(texts);
}

// Deletes every OpenMark and CloseMark byte sequence from the page. The tests compare the result
// with the unmarked page to show that marking only inserts marks and never changes or drops other
// bytes.
QByteArray withoutMarks(QByteArray bytes)
{
    return bytes.replace(QByteArray(OpenMark.data(), OpenMark.size()), QByteArray())
        .replace(QByteArray(CloseMark.data(), CloseMark.size()), QByteArray());
}
}

class TestVariantMarking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Builds the table once for all test functions; the check makes every later row fail early if
    // no variant text was found.
    void initTestCase() { m_table = sampleTable(); QVERIFY(!m_table.isEmpty()); }
    void marksPrintedForms_data();
    void marksPrintedForms();
    void withoutVariantsMarksAsTheExactMarker_data();
    void withoutVariantsMarksAsTheExactMarker();

private:
    VariantTable m_table;
};

void TestVariantMarking::marksPrintedForms_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("expected");
    QTest::newRow("simplified query, traditional page")
        << u"<p>黃耆三兩</p>"_s << QStringList{ u"黄耆"_s } << u"<p><font color=red>黃耆</font>三兩</p>"_s;
    QTest::newRow("every printed combination")
        << u"脈浮，鍼之；針之，脈數"_s << QStringList{ u"脉"_s, u"针"_s }
        << u"<font color=red>脈</font>浮，<font color=red>鍼</font>之；<font color=red>針</font>之，<font color=red>脈</font>數"_s;
    QTest::newRow("two characters, mixed forms")
        << u"欬逆、咳逆、痺痛、痹痛"_s << QStringList{ u"咳逆"_s, u"痹痛"_s }
        << u"<font color=red>欬逆</font>、<font color=red>咳逆</font>、<font color=red>痺痛</font>、<font color=red>痹痛</font>"_s;
    QTest::newRow("apart stays unmarked") << u"後世，皇后"_s << QStringList{ u"后"_s } << u"後世，皇<font color=red>后</font>"_s;
    QTest::newRow("not inside tags or scripts")
        << u"<a title=\"黃\">黃</a><script>黃</script>"_s << QStringList{ u"黄"_s }
        << u"<a title=\"黃\"><font color=red>黃</font></a><script>黃</script>"_s;
    // The term 头 is still marked inside the span already opened for 头痛, so marks nest and are not
    // merged or skipped.
    QTest::newRow("a later term inside an earlier mark")
        << u"頭痛發熱"_s << QStringList{ u"头痛"_s, u"头"_s }
        << u"<font color=red><font color=red>頭</font>痛</font>發熱"_s;
    // A term that matches nothing leaves the page byte for byte as it was.
    QTest::newRow("a character no page holds") << u"?熱"_s << QStringList{ u"𠀀"_s } << u"?熱"_s;
    // From the expected text, `_` matches exactly one following character: 黃耆 and 黃連 are marked,
    // but the last 黃 has nothing after it and stays plain.
    QTest::newRow("a wildcard term marks what its variant pattern matched")
        << u"黃耆三兩，黃連二兩，大黃"_s << QStringList{ u"黄_"_s }
        << u"<font color=red>黃耆</font>三兩，<font color=red>黃連</font>二兩，大黃"_s;
    // `%` spans several characters (脈浮而緊), and the plain term 浮 then nests inside that wider mark.
    QTest::newRow("a wildcard term beside a plain one")
        << u"脈浮而緊，脈沉"_s << QStringList{ u"脉%紧"_s, u"浮"_s }
        << u"<font color=red>脈<font color=red>浮</font>而緊</font>，脈沉"_s;
}

void TestVariantMarking::marksPrintedForms()
{
    QFETCH(QString, page);
    QFETCH(QStringList, terms);
    QFETCH(QString, expected);
    const QByteArray bytes = big5(page);
    const QByteArray marked = markPageVariants(bytes, terms, m_table);
    // Both sides go through Big5 and back, so the comparison is made on decoded text rather than
    // on raw bytes.
    QCOMPARE(fromBig5(marked), fromBig5(big5(expected)));
    // Checks that stripping the marks gives back the exact input bytes.
    QCOMPARE(withoutMarks(marked), bytes);
}

void TestVariantMarking::withoutVariantsMarksAsTheExactMarker_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("terms");
    QTest::newRow("worked example") << u"<p>發熱而頭痛，頭痛甚</p>"_s << QStringList{ u"發熱"_s, u"頭痛"_s };
    QTest::newRow("nested") << u"<p>發熱而頭痛，頭痛甚</p>"_s << QStringList{ u"頭痛"_s, u"頭"_s };
    // Covers a repeated term, an empty term and Latin text all in one call.
    QTest::newRow("twice, empty, latin") << u"<b>ABC abc</b> red"_s << QStringList{ u"ABC"_s, QString(), u"ABC"_s, u"red"_s };
    QTest::newRow("comment, reference") << u"<!-- 熱 -->&#29081;熱"_s << QStringList{ u"熱"_s };
    QTest::newRow("across a tag") << u"發<i>熱</i>"_s << QStringList{ u"發熱"_s };
}

void TestVariantMarking::withoutVariantsMarksAsTheExactMarker()
{
    QFETCH(QString, page);
    QFETCH(QStringList, terms);
    const QByteArray bytes = big5(page);
    // With an empty table, variant marking must give output byte-identical to the exact-term
    // marker for the same terms.
    QCOMPARE(markPageVariants(bytes, terms, VariantTable()), markPage(bytes, terms));
}

QTEST_APPLESS_MAIN(TestVariantMarking)
#include "test_variantmarking.moc"
