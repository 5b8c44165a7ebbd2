// tamvex_bench_variantlines: for one group line of 10,000, 100,000 and
// 1,000,000 characters (what a planted variant-edits.txt can hold within
// its 16 MB), the time to read it into a table, the time of membersOf for
// one member, and the peak memory of the process meanwhile.

#include "benchtimer.h"
#include "peakmemory.h"
#include "varianttable.h"

#include <cstdio>

int main()
{
    std::printf("| characters in the line | read (ms) | membersOf (ms) | members | peak RSS (MB) |\n|---|---|---|---|---|\n");
    for (const int count : {10000, 100000, 1000000}) {
        QString line;
        for (char32_t c = 0x4E00; c < char32_t(0x4E00 + count); ++c)
            line += QString::fromUcs4(&c, 1);
        PeakMemory peak;
        VariantTable table;
        const double read = onceMs([&] { table = VariantTable::fromTexts({line}); });
        std::size_t members = 0;
        const double ask = medianMs(5, [&] { members = table.membersOf(0x4E00).size(); });
        peak.stop();
        std::printf("| %d | %.1f | %.1f | %zu | %.0f |\n", count, read, ask, members, peak.rssMb());
    }
    return 0;
}
