// Posting lists survive their encoding whatever form it takes (gaps, Rice
// coded gaps, bitmap), cut or changed bytes never read past the list, and a
// list never names a record beyond the count it is read for.

#include "postingcodec.h"

#include <QRandomGenerator>
#include <QtTest>

#include <vector>

using List = std::vector<std::uint32_t>;
Q_DECLARE_METATYPE(List)

class TestPostingCodec : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsRoundTrip_data();
    void listsRoundTrip();
    void cutListsAreRefusedOrBounded();
    void aHandWrittenBitmapIsRead();
    void damagedOrForgedListsAreRefused_data();
    void damagedOrForgedListsAreRefused();
};

namespace {
constexpr std::uint64_t kAnyOrdinal = std::uint64_t(UINT32_MAX) + 1;

// The list {1, 65537} as a bitmap in CRoaring's portable form without runs:
// a cookie, the count of containers, each one's key and cardinality less
// one, their offsets, then each one's 16-bit values. Swapped, the
// containers stand in the wrong order.
QByteArray twoContainers(bool swapped)
{
    const QByteArray keys = swapped ? QByteArray("\x01\x00\x00\x00\x00\x00\x00\x00", 8)
                                    : QByteArray("\x00\x00\x00\x00\x01\x00\x00\x00", 8);
    return QByteArray("\x01\x3a\x30\x00\x00\x02\x00\x00\x00", 9) + keys
        + QByteArray("\x18\x00\x00\x00\x1a\x00\x00\x00\x01\x00\x01\x00", 12);
}

List spread(std::uint32_t count, std::uint32_t step, std::uint32_t first = 0)
{
    List list;
    for (std::uint32_t i = 0; i < count; ++i)
        list.push_back(first + i * step);
    return list;
}

List randomList(std::uint32_t count, std::uint32_t range, quint32 seed)
{
    QRandomGenerator random(seed);
    std::vector<bool> taken(range, false);
    List list;
    while (list.size() < count) {
        const std::uint32_t v = random.bounded(range);
        if (!taken[v]) {
            taken[v] = true;
            list.push_back(v);
        }
    }
    std::sort(list.begin(), list.end());
    return list;
}

List decoded(const std::string &bytes)
{
    const std::optional<Roaring> bitmap = PostingCodec::decode(bytes.data(), bytes.size(), kAnyOrdinal);
    if (!bitmap)
        return {UINT32_MAX, 0}; // not a list: never equal to one
    List out(bitmap->cardinality());
    bitmap->toUint32Array(out.data());
    return out;
}
}

void TestPostingCodec::listsRoundTrip_data()
{
    QTest::addColumn<List>("list");
    QTest::newRow("one record, the first") << List{0};
    QTest::newRow("one record, the last possible") << List{UINT32_MAX};
    QTest::newRow("short list of far records") << List{3, 70000, 4000000000u};
    QTest::newRow("just long enough for Rice") << spread(PostingCodec::kRiceFrom, 1000, 5);
    QTest::newRow("records a few dozen apart") << spread(5000, 37);
    QTest::newRow("dense run, a bitmap") << spread(100000, 1);
    QTest::newRow("every other record") << spread(60000, 2, 1);
    QTest::newRow("random, sparse") << randomList(3000, 315000, 1);
    QTest::newRow("random, dense") << randomList(150000, 315000, 2);
    List kinds = spread(20000, 1);
    for (const List &more : {spread(21846, 3, 65536), spread(300, 7, 200000)})
        kinds.insert(kinds.end(), more.begin(), more.end());
    QTest::newRow("a bitmap of a run, a bitset and an array") << kinds;
    // From four containers on, the form with runs states their offsets.
    QTest::newRow("runs over five containers") << spread(300000, 1);
    QTest::newRow("gaps beyond 2^32 of a shift") << List{0, 1, 2, 3, 4, 5, 6, UINT32_MAX};
}

void TestPostingCodec::listsRoundTrip()
{
    QFETCH(List, list);
    std::string bytes = "prefix";
    PostingCodec::encode(list.data(), list.size(), bytes);
    QCOMPARE(decoded(bytes.substr(6)), list);
}

void TestPostingCodec::cutListsAreRefusedOrBounded()
{
    for (const List &list : {spread(20, 1000), spread(5000, 37), spread(100000, 1)}) {
        std::string bytes;
        PostingCodec::encode(list.data(), list.size(), bytes);
        for (std::size_t keep = 0; keep < bytes.size(); keep += 1 + bytes.size() / 50) {
            const std::optional<Roaring> bitmap = PostingCodec::decode(bytes.data(), keep, kAnyOrdinal);
            // A cut list reads as damaged, or as some list, never past its end
            // (the sanitizer build would tell).
            QVERIFY(!bitmap || bitmap->cardinality() <= list.size() + 1);
        }
    }
}

void TestPostingCodec::aHandWrittenBitmapIsRead()
{
    // The forged bitmaps below differ from this one only where they say.
    QCOMPARE(decoded(twoContainers(false).toStdString()), (List{1, 65537}));
    const QByteArray runs("\x01\x3b\x30\x00\x00\x01\x00\x00\x07\x00\x02\x00\x00\x00\x05\x00\x0a\x00\x01\x00", 20);
    QCOMPARE(decoded(runs.toStdString()), (List{0, 1, 2, 3, 4, 5, 10, 11}));
}

void TestPostingCodec::damagedOrForgedListsAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qulonglong>("limit");
    QTest::newRow("count varint longer than 64 bits")
        << QByteArray("\x00\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\x01\x01", 14) << qulonglong(kAnyOrdinal);
    QTest::newRow("rice count running past the end") << QByteArray("\x02\xff\xff", 3) << qulonglong(kAnyOrdinal);
    QTest::newRow("rice shift beyond 31") << QByteArray("\x02\x01\x40\x00", 4) << qulonglong(kAnyOrdinal);
    QTest::newRow("unknown form") << QByteArray("\x07\x01\x00", 3) << qulonglong(kAnyOrdinal);
    QTest::newRow("no bytes") << QByteArray() << qulonglong(kAnyOrdinal);
    QTest::newRow("gaps reaching the record count") << QByteArray("\x00\x02\x01\x04", 4) << qulonglong(5);
    QTest::newRow("bitmap holding 65537, read for 65537 records") << twoContainers(false) << qulonglong(65537);
    // Its largest value is taken from its last container, which says 1:
    // 65537 hid behind it, read for 2 records.
    QTest::newRow("bitmap hiding an ordinal beyond the count") << twoContainers(true) << qulonglong(2);
    QTest::newRow("bitmap whose containers are out of order") << twoContainers(true) << qulonglong(70000);
    QTest::newRow("bitmap with bytes left after its containers") << twoContainers(false) + '\0' << qulonglong(70000);
    // The form with runs: the cookie holds the count less one, then a flag
    // per container tells runs; a run is a start and a length less one.
    QTest::newRow("run container holding no run")
        << QByteArray("\x01\x3b\x30\x00\x00\x01\x00\x00\x00\x00\x00\x00", 12) << qulonglong(70000);
    QTest::newRow("runs overlapping")
        << QByteArray("\x01\x3b\x30\x00\x00\x01\x00\x00\x07\x00\x02\x00\x00\x00\x05\x00\x03\x00\x01\x00", 20)
        << qulonglong(70000);
    QTest::newRow("run leaving its container")
        << QByteArray("\x01\x3b\x30\x00\x00\x01\x00\x00\x01\x00\x01\x00\xff\xff\x01\x00", 16) << qulonglong(kAnyOrdinal);
    QTest::newRow("bitmap whose values are out of order")
        << QByteArray("\x01\x3a\x30\x00\x00\x01\x00\x00\x00\x00\x00\x01\x00\x10\x00\x00\x00\x05\x00\x03\x00", 21)
        << qulonglong(70000);
}

void TestPostingCodec::damagedOrForgedListsAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qulonglong, limit);
    // Copied, so that a read past the end is a sanitizer report.
    const std::vector<char> copy(bytes.begin(), bytes.end());
    const std::optional<Roaring> list = PostingCodec::decode(copy.data(), copy.size(), limit);
    QVERIFY2(!list, list ? list->toString().c_str() : "");
}

QTEST_GUILESS_MAIN(TestPostingCodec)
#include "test_postingcodec.moc"
