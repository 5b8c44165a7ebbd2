// Imports two generated books of 20 MB each (one Big5, one GB18030 with
// simplified characters, which become references in the pages) into a new
// collection and prints the time of the whole import (reading, detection,
// cutting, pages, records, term index), its MB/s, and the time of the same
// import again (nothing changes). Median of 3 runs each.

#include "bookimport.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
// The same four phrases in traditional form feed the windows-950 book. Simplified holds them in
// simplified form for the GB18030 book.
const QStringList Traditional{
    QStringLiteral("太陽之為病，脈浮，頭項強痛而惡寒。"), QStringLiteral("太陽病，發熱，汗出，惡風，脈緩者，名為中風。"),
    QStringLiteral("陽明之為病，胃家實是也。"), QStringLiteral("右五味，以水七升，煮取三升，去滓，溫服一升。")};
const QStringList Simplified{
    QStringLiteral("太阳之为病，脉浮，头项强痛而恶寒。"), QStringLiteral("太阳病，发热，汗出，恶风，脉缓者，名为中风。"),
    QStringLiteral("阳明之为病，胃家实是也。"), QStringLiteral("右五味，以水七升，煮取三升，去滓，温服一升。")};

QByteArray book(const QStringList &phrases, const char *encoding, qsizetype bytes)
{
    // The fixed seed gives the same text on every run.
    QRandomGenerator random(950);
    QString text;
    // Estimates two bytes a character and checks only after a whole volume (a heading and 400
    // lines of four phrases), so the book can pass the byte target by up to one volume.
    for (int volume = 1; text.size() * 2 < bytes; ++volume) {
        text += QStringLiteral("卷%1\n").arg(volume);
        for (int line = 0; line < 400; ++line) {
            for (int s = 0; s < 4; ++s)
                text += phrases.at(int(random.bounded(phrases.size())));
            text += QLatin1Char('\n');
        }
    }
    QStringEncoder encoder(encoding);
    return encoder.encode(text);
}

double milliseconds(const std::chrono::steady_clock::time_point &start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}

int main()
{
    QTemporaryDir dir;
    const QString sources = dir.filePath(QStringLiteral("books"));
    QDir().mkpath(sources);
    qint64 total = 0;
    for (const auto &[name, phrases, encoding] :
         {std::tuple{QStringLiteral("/傷寒論.txt"), Traditional, "windows-950"},
          std::tuple{QStringLiteral("/伤寒论.txt"), Simplified, "GB18030"}}) {
        QFile file(sources + name);
        // 20 << 20 is 20 971 520 bytes, the target for each book.
        const QByteArray bytes = book(phrases, encoding, 20 << 20);
        // A book that cannot be written fully ends the program with 1.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
        total += bytes.size();
    }
    std::vector<double> first, again;
    int records = 0;
    // Each run imports into its own new collection, collection0 to collection2, so the first
    // import always starts empty. The second run of the same request measures an import where
    // nothing changed.
    for (int run = 0; run < 3; ++run) {
        ImportRequest request;
        request.collection = dir.filePath(QStringLiteral("collection%1").arg(run));
        QList<FileReport> missing;
        request.sources = BookImport::collectSources({sources}, request.collection, missing);
        request.split = *SplitRule::fromText(QStringLiteral("auto"));
        request.splitText = QStringLiteral("auto");
        auto start = std::chrono::steady_clock::now();
        const ImportReport report = BookImport::run(request);
        first.push_back(milliseconds(start));
        // The record count printed is that of the last run. A failed import ends the program with
        // 2.
        records = report.recordsWritten;
        if (report.exitCode() != 0)
            return 2;
        start = std::chrono::steady_clock::now();
        BookImport::run(request);
        again.push_back(milliseconds(start));
    }
    // MB is 10^6 bytes, and MB/s is total / 1e3 / ms. For example, 41 943 040 bytes in 2000 ms
    // give 20.97 MB/s.
    std::printf("import of 2 books, %.1f MB, %d records: median of 3 runs %.0f ms (%.1f MB/s); "
                "the same import again %.0f ms\n",
                double(total) / 1e6, records, median(first), double(total) / 1e3 / median(first), median(again));
    return 0;
}
