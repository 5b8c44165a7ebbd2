#include "textdecoding.h"

#include <QStringDecoder>

#include <array>
#include <cstring>

namespace {

// Characters frequent in classical medical and other classical texts, in
// both their traditional and simplified forms. A GB18030 text read as Big5
// (or the other way round) turns into rare characters, so the reading with
// more of these is the right one.
const char16_t CommonCharacters[] =
    u"之也而其不以者為为於于人病有無无氣气此所則则一二三四五六七八九十上下中大小日月水火土木金"
    u"心肝脾肺腎肾血熱热寒風风虛虚實实湯汤方治主脈脉證证陰阴陽阳表裏里汗吐下利痛頭头身足手口"
    u"可若與与曰是故其夫及在見见至如又即乃然亦皆當当得出入生死時时年以之者子王天地道德德經经"
    u"黃黄帝內内傷伤論论藥药草服分兩两升去滓溫温取水煮合和再日三";

bool isCommon(char16_t c)
{
    static const std::array<bool, 65536> table = [] {
        std::array<bool, 65536> t{};
        for (char16_t c : CommonCharacters)
            if (c)
                t[c] = true;
        return t;
    }();
    return table[c];
}

struct Reading {
    DecodedText decoded;
    qsizetype common = 0;
    qsizetype rare = 0; // private use, compatibility ideographs, half-width forms: signs of a wrong reading
};

Reading readingOf(QByteArrayView bytes, const char *encoding)
{
    Reading reading;
    reading.decoded = TextDecoding::decodeAs(bytes, QString::fromLatin1(encoding));
    for (const QChar c : std::as_const(reading.decoded.text)) {
        const char16_t u = c.unicode();
        if (isCommon(u))
            ++reading.common;
        else if ((u >= 0xE000 && u <= 0xF8FF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF61 && u <= 0xFF9F)
                 || c.isSurrogate())
            ++reading.rare;
    }
    return reading;
}
}

namespace TextDecoding {

bool isKnownEncoding(const QString &name)
{
    if (name.isEmpty())
        return false;
    return QStringDecoder(name.toLatin1().constData()).isValid();
}

QString byteOrderMarkEncoding(QByteArrayView bytes)
{
    const auto *b = reinterpret_cast<const unsigned char *>(bytes.data());
    if (bytes.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF)
        return QStringLiteral("UTF-8");
    if (bytes.size() >= 2 && b[0] == 0xFF && b[1] == 0xFE)
        return QStringLiteral("UTF-16LE");
    if (bytes.size() >= 2 && b[0] == 0xFE && b[1] == 0xFF)
        return QStringLiteral("UTF-16BE");
    return {};
}

DecodedText decodeAs(QByteArrayView bytes, const QString &encoding)
{
    DecodedText out;
    out.encoding = encoding;
    QStringDecoder decoder(encoding.toLatin1().constData(), QStringDecoder::Flag::Stateless);
    const QString bom = byteOrderMarkEncoding(bytes);
    if (!bom.isEmpty() && bom.compare(encoding, Qt::CaseInsensitive) == 0) {
        bytes = bytes.sliced(bom == QLatin1String("UTF-8") ? 3 : 2);
        out.fromByteOrderMark = true;
    }
    // Replacement characters already in the text are not the codec's doing.
    qsizetype before = 0;
    if (encoding.startsWith(QLatin1String("UTF-8"), Qt::CaseInsensitive)) {
        for (qsizetype at = bytes.indexOf("\xEF\xBF\xBD"); at >= 0; at = bytes.indexOf("\xEF\xBF\xBD", at + 3))
            ++before;
    }
    out.text = decoder.decode(bytes);
    // A stateless decoder does not keep an incomplete final sequence.
    qsizetype replaced = out.text.count(QChar(QChar::ReplacementCharacter));
    if (encoding.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive) && bytes.size() % 2 == 1
        && !out.text.endsWith(QChar(QChar::ReplacementCharacter))) {
        out.text.append(QChar(QChar::ReplacementCharacter));
        ++replaced;
    }
    out.undecodable = std::max<qsizetype>(0, replaced - before);
    return out;
}

DecodedText detectAndDecode(QByteArrayView bytes)
{
    const QString bom = byteOrderMarkEncoding(bytes);
    if (!bom.isEmpty())
        return decodeAs(bytes, bom);
    DecodedText utf8 = decodeAs(bytes, QStringLiteral("UTF-8"));
    if (utf8.undecodable == 0)
        return utf8;
    // An undecodable byte or a rare character counts against a reading as
    // much as a few common characters count for it. UTF-8 with a few
    // damaged bytes stays UTF-8, so that those bytes are what is reported.
    const auto weight = [](const Reading &r) { return r.common - 4 * (r.decoded.undecodable + r.rare); };
    // Code page 950 before the others: on equal weights the collection's
    // own code page wins.
    Reading best = readingOf(bytes, "windows-950");
    for (const char *other : {"Big5-HKSCS", "GB18030", "UTF-8"}) {
        Reading candidate = readingOf(bytes, other);
        if (weight(candidate) > weight(best))
            best = std::move(candidate);
    }
    return std::move(best.decoded);
}

QString codecForLabel(const QString &label)
{
    const QString l = label.trimmed().toLower();
    if (l.isEmpty())
        return {};
    if (l == QLatin1String("gb2312") || l == QLatin1String("gbk") || l == QLatin1String("gb18030")
        || l == QLatin1String("x-gbk") || l == QLatin1String("euc-cn"))
        return QStringLiteral("GB18030");
    if (l == QLatin1String("big5") || l == QLatin1String("cp950") || l == QLatin1String("windows-950")
        || l == QLatin1String("x-x-big5"))
        return QStringLiteral("windows-950");
    if (l == QLatin1String("big5-hkscs"))
        return QStringLiteral("Big5-HKSCS");
    if (l == QLatin1String("utf8") || l == QLatin1String("utf-8"))
        return QStringLiteral("UTF-8");
    return isKnownEncoding(label.trimmed()) ? label.trimmed() : QString();
}
}
