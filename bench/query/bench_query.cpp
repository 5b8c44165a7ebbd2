// tamvex_bench_query CORPUS_DIR RUNS QUERY...: for each query as typed in
// the search box, the median and the fastest library time of RUNS runs
// through the kept term index (built here when missing), with the rows
// listed. The registry is warm after the first run, as in the window.

#include "benchtimer.h"
#include "contentdatabase.h"
#include "databaselocation.h"
#include "queryplan.h"
#include "termindexregistry.h"

#include <QCoreApplication>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    bool runsOk = false;
    const int runs = args.size() >= 3 ? args[1].toInt(&runsOk) : 0;
    if (!runsOk || runs < 1) {
        std::fprintf(stderr, "usage: tamvex_bench_query CORPUS_DIR RUNS QUERY...\n");
        return 64;
    }
    const DatabaseLocation location = DatabaseLocation::inFolder(args[0]);
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    if (const auto built = registry.buildNow(location.database); !built.ok()) {
        std::fprintf(stderr, "no index: %s\n", built.failure().description.toUtf8().constData());
        return 1;
    }
    std::printf("| query | rows | median ms | fastest ms |\n|---|---:|---:|---:|\n");
    for (const QString &box : args.mid(2)) {
        const QueryPlan plan = buildQuery(box);
        std::size_t rows = 0;
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const auto listed = ContentDatabase::runStatement(location, plan.SqlText, &registry);
            times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            rows = listed.ok() ? listed.value().size() : 0;
        }
        std::sort(times.begin(), times.end());
        std::printf("| %s | %zu | %.3f | %.3f |\n", box.toUtf8().constData(), rows, times[times.size() / 2], times.front());
    }
    return 0;
}
