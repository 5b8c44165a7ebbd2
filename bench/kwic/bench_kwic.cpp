// The concordance on a collection: for each query, the occurrences and
// records it finds and the median time of reading them (whole content scan
// plus the lines), beside the time of the search's own scan of the same
// statement without an index, and the time to sort by left context and to
// filter the lines; with a term index kept for the folder ("tamvex-cli
// index"), also the time of reading through it, and the memory the read
// lines hold (the heap in use while the outcome is kept, less before the
// read), per million lines, at 12 characters each side and at the 24 the
// window holds to show 12.
//   bench_kwic PROGRAM_FOLDER [RUNS] QUERY...

#include "benchtimer.h"
#include "concordanceorder.h"
#include "concordancesource.h"
#include "searchrun.h"
#include "termindexregistry.h"

#include <QString>

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {
// Bytes of the heap in use, mapped blocks included (glibc).
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// What the concordance of query read with width characters each side holds
// in memory, per million lines (MB): the heap the outcome gives back when it
// goes (what the read used on the way and freed does not count), and the
// part of it that the lines and their texts give back (the rest is the
// records' titles and paths).
struct Held {
    double all = 0;
    double lines = 0;
};
Held heldMbPerMillionLines(const DatabaseLocation &location, const QString &query, int width)
{
    auto held = std::make_unique<ConcordanceOutcome>(readConcordance(location, query, width));
    const std::size_t lines = held->concordance.lines.size();
    const double holding = heapBytes();
    std::vector<Concordance::Line>().swap(held->concordance.lines);
    std::vector<QString>().swap(held->concordance.texts);
    const double records = heapBytes();
    held.reset();
    const double released = heapBytes();
    const double perMillion = lines ? 1.0 / double(lines) : 0;
    return {(holding - released) * perMillion, (holding - records) * perMillion};
}
}

int main(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_kwic PROGRAM_FOLDER RUNS QUERY...\n");
        return 64;
    }
    const DatabaseLocation location = DatabaseLocation::inFolder(QString::fromUtf8(argv[1]));
    const int runs = QString::fromUtf8(argv[2]).toInt();
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    const bool indexed = registry.indexFor(location.database) != nullptr;
    std::printf("| query | occurrences | records | concordance ms | search scan ms | ratio | sort left ms | filter ms | "
                "with index ms | held MB per million lines: all (lines and texts), 12 each side | the same, 24 (the window's "
                "12) |\n"
                "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
    for (int i = 3; i < argc; ++i) {
        const QString query = QString::fromUtf8(argv[i]);
        ConcordanceOutcome outcome;
        const double kwicMs = medianMs(runs, [&] { outcome = readConcordance(location, query, 12); });
        if (outcome.end == ConcordanceEnd::Failed) {
            std::fprintf(stderr, "%s\n", qPrintable(outcome.failure.description));
            return 2;
        }
        double indexMs = 0;
        if (indexed) {
            ConcordanceOutcome viaIndex;
            indexMs = medianMs(runs, [&] { viaIndex = readConcordance(location, query, 12, nullptr, &registry); });
            if (viaIndex.concordance.lines.size() != outcome.concordance.lines.size()) {
                std::fprintf(stderr, "%s: %zu lines through the index, %zu by the scan\n", argv[i],
                             viaIndex.concordance.lines.size(), outcome.concordance.lines.size());
                return 2;
            }
        }
        const double searchMs = medianMs(runs, [&] { (void)runSearch(buildQuery(query), location, nullptr); });
        const Concordance &c = outcome.concordance;
        std::vector<std::uint32_t> order;
        const double sortMs = medianMs(runs, [&] { order = sortedLines(c, ConcordanceSort::LeftContext); });
        const QString filter = c.lines.empty() ? QString() : c.lines.front().left().right(1).toString() + c.lines.front().hit().toString();
        const double filterMs = medianMs(runs, [&] { (void)filteredLines(c, order, filter); });
        const QByteArray withIndex = indexed ? QByteArray::number(indexMs, 'f', 0) : QByteArray("—");
        // The window holds twice the width it shows, so that a wider
        // width re-slices.
        const Held held = heldMbPerMillionLines(location, query, 12);
        const Held window = heldMbPerMillionLines(location, query, 24);
        std::printf("| %s | %zu | %zu | %.0f | %.0f | %.2f | %.0f | %.0f | %s | %.0f (%.0f) | %.0f (%.0f) |\n", argv[i],
                    c.lines.size(), c.records.size(), kwicMs, searchMs, kwicMs / searchMs, sortMs, filterMs,
                    withIndex.constData(), held.all, held.lines, window.all, window.lines);
    }
    return 0;
}
