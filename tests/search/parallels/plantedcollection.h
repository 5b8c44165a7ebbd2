#pragma once

// A small collection into which edited copies of one passage are planted:
// records of filler drawn from characters the passage does not use, a few
// of them holding a copy (exact, with substitutions, a character dropped, a
// note inserted, punctuation changed, a variant form, two copies in one
// record), each copy's place known.

#include "../testdatabase.h"

#include <QRandomGenerator>
#include <QString>

#include <vector>

namespace PlantedCollection {

// 40 counted characters of 傷寒論's opening, with its punctuation.
inline const QString Passage = u"太陽之為病，脈浮，頭項強痛而惡寒。太陽病，發熱，汗出，惡風，脈緩者，名為中風。"_qs;

struct Planted {
    QString htm;   // the record's page
    QString copy;  // the text planted, as it stands in the content
    int start = 0; // code points before it in the content
};

// Filler: characters none of which is in the passage, with punctuation.
inline QString filler(QRandomGenerator &random, int length)
{
    static const QString pool = u"甘草乾薑附子人參白朮茯苓芍藥桂枝大棗生薑半夏黃芩柴胡石膏知母粳米麻杏仁"_qs;
    QString text;
    for (int i = 0; i < length; ++i) {
        text += pool.at(random.bounded(int(pool.size())));
        if (random.bounded(7) == 0)
            text += u"，"_qs;
    }
    return text;
}

// The copies planted, one record each unless said (the source among them).
inline std::vector<std::pair<QString, QString>> copies()
{
    return {
        {u"source"_qs, Passage},
        {u"substitutions"_qs, u"太陽之為病，脈沉，頭項強痛而惡風。太陽病，發熱，汗出，惡風，脈緩者，名曰中風。"_qs},
        {u"deletion"_qs, u"太陽之為病，脈浮，頭項強痛而惡寒。太陽病，熱，汗出，惡風，脈緩者，名為中風。"_qs},
        {u"insertion"_qs, u"太陽之為病，脈浮，頭項強（音講）痛而惡寒。太陽病，發熱，汗出，惡風，脈緩者，名為中風。"_qs},
        {u"punctuation"_qs, u"太陽之為病脈浮頭項強痛而惡寒\n太陽病發熱汗出惡風、脈緩者「名為中風」"_qs},
        {u"variant"_qs, u"太陽之爲病，脈浮，頭項强痛而惡寒。太陽病，發熱，汗出，惡風，脉緩者，名爲中風。"_qs},
    };
}

// Writes folder/jst.mdb with count records; planted copies go into the
// records named after them. Returns the copies' places.
inline std::vector<Planted> write(const QString &folder, int count, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<TestRecord> records;
    std::vector<Planted> planted;
    const auto copyList = copies();
    for (int n = 0; n < count; ++n) {
        QString content = filler(random, 30 + random.bounded(200));
        QString htm = u"p%1.htm"_qs.arg(n);
        if (std::size_t(n) < copyList.size()) {
            htm = copyList[std::size_t(n)].first + u".htm"_qs;
            const QString before = content;
            content = before + copyList[std::size_t(n)].second + filler(random, 40);
            planted.push_back({htm, copyList[std::size_t(n)].second, int(before.toUcs4().size())});
        }
        if (n == count - 1) { // two copies in one record, filler between
            htm = u"twice.htm"_qs;
            const QString before = content;
            const QString between = filler(random, 25);
            content = before + Passage + between + Passage;
            planted.push_back({htm, Passage, int(before.toUcs4().size())});
            planted.push_back({htm, Passage, int((before + Passage + between).toUcs4().size())});
        }
        records.push_back({u"第%1篇"_qs.arg(n), htm, content, u"2000-01-%1 00:00:00"_qs.arg(1 + n % 28, 2, 10, QLatin1Char('0'))});
    }
    return writeTestDatabase(folder, records) ? planted : std::vector<Planted>{};
}
}
