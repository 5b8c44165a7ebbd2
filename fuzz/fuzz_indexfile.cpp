// Kept index files forged by someone who knows the format: layout fields set
// to any value, bytes of the data changed, the file cut or lengthened, and
// every hash recomputed (the header's always, the blocks' when the first
// byte says so). Opening and answering from such a file may fail ("damaged")
// but never ends the process, never reads outside what it allocated, never
// allocates by a forged count, and never names a record beyond the count.

#include "collectionindex.h"
#include "filestamp.h"
#include "indexformat.h"
#include "termindexregistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_indexfile: %s\n", what);
        std::abort();
    }
}

struct Fixture {
    QTemporaryDir dir;
    QString db;
    QString kept;
    FileStamp stamp;
    QByteArray original;
};

// A collection large enough for several data blocks and key groups, made
// once and removed when the run ends.
Fixture &fixture()
{
    static const std::unique_ptr<Fixture> f = [] {
        auto made = std::make_unique<Fixture>();
        made->db = made->dir.path() + QStringLiteral("/jst.mdb");
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(made->db).constData(), &db);
        sqlite3_exec(db, "BEGIN; CREATE TABLE maindata(subject TEXT, htm TEXT, content TEXT, date TEXT)", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO maindata VALUES(?,?,?,?)", -1, &insert, nullptr);
        for (int n = 0; n < 3000; ++n) {
            QString content = QStringLiteral("第%1：脈浮").arg(n);
            for (int k = 0; k < 12; ++k)
                content += QChar(char16_t(0x4E00 + (n * 7 + k * 131) % 3000));
            const QByteArray subject = QStringLiteral("篇%1").arg(n).toUtf8(), text = content.toUtf8();
            const QByteArray date = QByteArray("19") + QByteArray::number(90 + n % 7) + "-01-01";
            sqlite3_bind_text(insert, 1, subject.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, "p.htm", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, text.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        const QString tmp = made->dir.path() + QStringLiteral("/tmp");
        QDir().mkpath(tmp);
        TermIndexRegistry registry(tmp, IndexBuilding::OnRequest);
        check(registry.buildNow(made->db).ok(), "the fixture's index could not be built");
        made->stamp = FileStamp::of(made->db);
        made->kept = tmp + QStringLiteral("/") + QDir(tmp).entryList({QStringLiteral("tamvex-index-*.idx")}).value(0);
        QFile file(made->kept);
        check(file.open(QIODevice::ReadOnly), "the fixture's index cannot be read");
        made->original = file.readAll();
        return made;
    }();
    return *f;
}

std::uint64_t take64(const std::uint8_t *&p, const std::uint8_t *end)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8 && p < end; ++i)
        v |= std::uint64_t(*p++) << (8 * i);
    return v;
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_indexfile";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    Fixture &f = fixture();
    if (size < 2)
        return 0;
    const std::uint8_t *p = data, *end = data + size;
    const std::uint8_t flags = *p++;
    const std::uint8_t ops = *p++ % 9;

    QByteArray bytes = f.original;
    IndexFile::Header header;
    std::memcpy(&header, bytes.constData(), sizeof header);
    // The 15 numbers after the stamp: the layout, the hash count.
    auto *fields = reinterpret_cast<std::uint64_t *>(&header.layout);
    constexpr int kFields = int(sizeof(IndexFile::Layout) / 8) + 1;
    for (int i = 0; i < ops && p < end; ++i) {
        const std::uint8_t which = *p++;
        const std::uint64_t value = take64(p, end);
        std::uint64_t &field = (which % kFields) == kFields - 1 ? header.hashCount : fields[which % kFields];
        field = (which & 0x80) ? field + std::int64_t(std::int8_t(value)) : value;
    }
    // Cut or lengthen the file by up to 64 KB.
    if (flags & 2) {
        const std::uint64_t change = take64(p, end) % (64 * 1024);
        bytes.resize((flags & 4) ? bytes.size() + qsizetype(change) : std::max<qsizetype>(0, bytes.size() - qsizetype(change)));
    }
    // Data bytes changed: 4 bytes of place, 1 of change.
    while (end - p >= 5 && bytes.size() > qsizetype(IndexFile::kHeaderArea)) {
        std::uint32_t at = 0;
        std::memcpy(&at, p, 4);
        const std::uint64_t span = std::uint64_t(bytes.size()) - IndexFile::kHeaderArea;
        bytes[qsizetype(IndexFile::kHeaderArea + at % span)] ^= char(p[4]);
        p += 5;
    }
    // Block checksums recomputed where the original layout puts them.
    if ((flags & 1) && bytes.size() >= qsizetype(IndexFile::kHeaderArea)) {
        IndexFile::Header original;
        std::memcpy(&original, f.original.constData(), sizeof original);
        const std::uint64_t dataEnd = original.layout.end;
        std::vector<std::uint64_t> hashes;
        for (std::uint64_t at = IndexFile::kHeaderArea; at < dataEnd && at < std::uint64_t(bytes.size()); at += IndexFile::kBlockBytes) {
            const std::uint64_t n = std::min({IndexFile::kBlockBytes, dataEnd - at, std::uint64_t(bytes.size()) - at});
            hashes.push_back(IndexFile::checksum(bytes.constData() + at, n));
        }
        if (std::uint64_t(bytes.size()) >= dataEnd + hashes.size() * 8)
            std::memcpy(bytes.data() + dataEnd, hashes.data(), hashes.size() * 8);
        header.hashesHash = IndexFile::checksum(hashes.data(), hashes.size() * 8);
    }
    if (bytes.size() >= qsizetype(IndexFile::kHeaderArea)) {
        std::memcpy(bytes.data(), &header, sizeof header);
        std::vector<char> area(bytes.constData(), bytes.constData() + IndexFile::kHeaderArea);
        header.areaHash = IndexFile::areaHash(area);
        std::memcpy(bytes.data(), &header, sizeof header);
    }
    {
        QFile out(f.kept);
        check(out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size(), "cannot write the forged file");
    }

    auto opened = CollectionIndex::open(f.kept, f.stamp);
    if (!opened.ok())
        return 0;
    const CollectionIndex &index = *opened.value();
    // Every record takes a row id of 8 bytes in the file: a count is
    // never believed beyond what the file holds.
    check(index.recordCount() * 8 <= std::uint64_t(bytes.size()), "a forged record count was accepted");
    const QStringList queries[] = {{QStringLiteral("%脈%")}, {QStringLiteral("%脈浮%"), QStringLiteral("%第1%")},
                                   {QStringLiteral("%")}, {QStringLiteral("%[一丁七]%")},
                                   // Answered from the places of their pairs.
                                   {QStringLiteral("%第10%")}, {QStringLiteral("%脈浮%"), QStringLiteral("%第100%")}};
    for (const QStringList &patterns : queries) {
        for (const bool all : {true, false}) {
            const auto answer = index.answer(all, patterns);
            if (!answer)
                continue;
            for (const std::uint32_t ordinal : answer->ordinals) {
                check(ordinal < index.recordCount(), "an ordinal beyond the records");
                (void)index.rowid(ordinal);
                (void)index.subject(ordinal);
                (void)index.htm(ordinal);
            }
            (void)index.inRowidOrder(answer->ordinals);
        }
    }
    index.loadCatalogue();
    for (std::uint32_t i = 0; i < index.recordCount(); i += 97)
        (void)index.subjectView(i);
    (void)index.forEachKey([](TextKeys::Key, std::uint64_t) {});
    return 0;
}
