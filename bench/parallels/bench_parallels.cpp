// tamvex_bench_parallels CLI CORPUS_DIR WORK_DIR: edited copies of
// passages of the corpus (20 to 60 characters; substitutions, a deletion, an
// insertion, punctuation changed, variant forms) planted into other records
// of a copy of it in WORK_DIR, then looked for through the kept index. It
// prints recall (every planted copy found where it was planted), precision
// (every line's text stands at its place in the content and is alike the
// passage by an edit distance of its own), the library's time per passage
// (median) and whole tamvex-cli processes, and the goals: recall and
// precision at least 95 %, a passage of 20 to 60 characters within 1 s as
// a process and a median of 300 ms in the library, one of 300 characters
// within 3 s as a process.

#include "benchtimer.h"
#include "contentdatabase.h"
#include "countedtext.h"
#include "databaselocation.h"
#include "parallelfinder.h"
#include "parallelsearch.h"
#include "plantedcopies.h"
#include "termindexregistry.h"
#include "varianttable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>

namespace {

// Number of edited copies planted and searched for.
constexpr int kPassages = 40;
// Passed to editedCopy with each passage as a pool of characters.
const QString kPool = QStringLiteral("鶴鷺鸞鳳麒麟龜鼇鯨鯤鵬鷗鴻雁燕鶯蟬蝶螢蛩蘭蕙芷蘅薜荔蘼蕪菖蒲");

// Closes the connection when it leaves scope, on every early return.
struct Db {
    sqlite3 *handle = nullptr;
    ~Db() { sqlite3_close(handle); }
};

// Reads the column as UTF-8 with its byte length, so the text is not cut at a NUL.
QString text(sqlite3_stmt *stmt, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                             sqlite3_column_bytes(stmt, column));
}

// A missing row gives an empty string, which the callers treat as a record to skip.
QString contentOf(sqlite3 *db, std::int64_t row)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT content FROM maindata WHERE _rowid_ = ?1", -1, &stmt, nullptr);
    sqlite3_bind_int64(stmt, 1, row);
    const QString content = sqlite3_step(stmt) == SQLITE_ROW ? text(stmt, 0) : QString();
    sqlite3_finalize(stmt);
    return content;
}

// Levenshtein distance of two counted texts, variants folded by table.
int distance(const std::u32string &a, const std::u32string &b, const VariantTable *table)
{
    // One row of the edit matrix is kept. diagonal holds the previous row's value at j - 1 before
    // it is overwritten. For example, "ab" against "ac" gives 1.
    std::vector<int> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = int(j);
    for (std::size_t i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Two characters count as equal when they are the same or when b's character is among
            // the table's members of a's character.
            const bool same = a[i - 1] == b[j - 1]
                || (table && table->membersOf(a[i - 1]).find(b[j - 1]) != std::u32string::npos);
            // Each cell takes the smallest of deletion, insertion and a substitution that costs 0
            // when the characters count as equal.
            const int next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = row[j];
            row[j] = next;
        }
    }
    return row[b.size()];
}

// Plants the copies into the database at path; records the places.
bool plant(const QString &path, std::vector<PlantedCopy> &copies, const VariantTable &variants)
{
    Db db;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db.handle) != SQLITE_OK)
        return false;
    sqlite3_int64 rows = 0;
    sqlite3_stmt *count = nullptr;
    // Source and target rows are drawn from 1 to the highest rowid. A gap in the rowids yields
    // empty content, which the checks below skip.
    sqlite3_prepare_v2(db.handle, "SELECT max(_rowid_) FROM maindata", -1, &count, nullptr);
    if (sqlite3_step(count) == SQLITE_ROW)
        rows = sqlite3_column_int64(count, 0);
    sqlite3_finalize(count);
    // The fixed seed plants the same copies each time on the same corpus.
    QRandomGenerator random(31);
    // Lengths cycle with the count of copies planted: copy 0 is 20 characters, 1 is 30, 2 is 40, 3
    // is 60 and 4 is 20 again.
    const int lengths[] = {20, 30, 40, 60};
    // All updates share one transaction, which is committed only after the fortieth copy.
    sqlite3_exec(db.handle, "BEGIN", nullptr, nullptr, nullptr);
    while (int(copies.size()) < kPassages) {
        PlantedCopy c;
        c.sourceRow = 1 + random.bounded(rows);
        c.passage = passageOf(contentOf(db.handle, c.sourceRow), lengths[copies.size() % 4], random);
        if (c.passage.isEmpty())
            continue;
        // The edit kind cycles over five values by count; for example, copy 7 gets CopyEdit(2).
        c.edit = CopyEdit(copies.size() % 5);
        c.copy = editedCopy(c.passage, c.edit, variants, kPool, random);
        c.targetRow = 1 + random.bounded(rows);
        const QList<uint> target = contentOf(db.handle, c.targetRow).toUcs4();
        // One copy a record, none in a record a passage came from.
        if (target.isEmpty() || c.targetRow == c.sourceRow
            || std::any_of(copies.begin(), copies.end(), [&](const PlantedCopy &p) {
                   // Rejects a target already used as a target, a target that was a source, and a
                   // source that was a target. This keeps every source passage unchanged in the
                   // database.
                   return p.targetRow == c.targetRow || p.sourceRow == c.targetRow || p.targetRow == c.sourceRow;
               }))
            continue;
        // at is counted in code points. SQLite's substr counts characters from 1, so
        // substr(content, 1, at) keeps the first at characters and the copy begins at 0-based
        // index at. For example, at = 3 puts the copy after the third character.
        c.at = random.bounded(int(target.size()));
        sqlite3_stmt *update = nullptr;
        sqlite3_prepare_v2(db.handle,
                           "UPDATE maindata SET content = substr(content, 1, ?2) || ?3 || substr(content, ?2 + 1) "
                           "WHERE _rowid_ = ?1",
                           -1, &update, nullptr);
        const QByteArray copy = c.copy.toUtf8();
        sqlite3_bind_int64(update, 1, c.targetRow);
        sqlite3_bind_int(update, 2, c.at);
        sqlite3_bind_text(update, 3, copy.constData(), int(copy.size()), SQLITE_TRANSIENT);
        const bool ok = sqlite3_step(update) == SQLITE_DONE;
        sqlite3_finalize(update);
        if (!ok)
            return false;
        copies.push_back(c);
    }
    // Success requires the commit to succeed as well as every update.
    return sqlite3_exec(db.handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

double median(std::vector<double> v)
{
    // An empty list gives 0, so a median of no process timings prints 0.
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One timed launch of "parallels --program-folder folder", the options and the passage, with
// output sent to the null device.
double processMs(const QString &cli, const QString &folder, const QStringList &options, const QString &passage)
{
    return onceMs([&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(cli, QStringList{QStringLiteral("parallels"), QStringLiteral("--program-folder"), folder} + options
                               + QStringList{passage});
        process.waitForFinished(-1);
    });
}

void goal(bool met, const QString &what)
{
    std::printf("%s: %s\n", met ? "goal met" : "goal NOT met", qPrintable(what));
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exactly three arguments are required; otherwise the program exits with 64.
    if (argc != 4) {
        std::fprintf(stderr, "usage: tamvex_bench_parallels CLI CORPUS_DIR WORK_DIR\n");
        return 64;
    }
    const QString cli = QString::fromLocal8Bit(argv[1]), corpus = QString::fromLocal8Bit(argv[2]);
    const QString work = QString::fromLocal8Bit(argv[3]);
    // The variant table is read from the CLI's folder, and a load failure ends with 2.
    const auto table = VariantTable::load(QFileInfo(cli).absolutePath(), QString());
    if (!table) {
        std::fprintf(stderr, "%s\n", qPrintable(failureReport(table.failure())));
        return 2;
    }
    const VariantTable &variants = table.value();
    // 后 and 後 stay apart; 黄 and 黃 fold.
    const bool tableFolds = variants.membersOf(U'黄').find(U'黃') != std::u32string::npos
        && variants.membersOf(U'后').find(U'後') == std::u32string::npos;

    QDir().mkpath(work);
    const QString database = work + QStringLiteral("/jst.mdb");
    // QFile::copy does not overwrite, so the earlier database is removed first. The tmp folder is
    // cleared so the index is built for the planted copies.
    QFile::remove(database);
    QDir(work + QStringLiteral("/tmp")).removeRecursively();
    std::printf("Copying %s and planting %d edited copies…\n", qPrintable(corpus), kPassages);
    std::fflush(stdout);
    std::vector<PlantedCopy> copies;
    if (!QFile::copy(corpus + QStringLiteral("/jst.mdb"), database) || !plant(database, copies, variants)) {
        std::fprintf(stderr, "could not plant the copies into %s\n", qPrintable(database));
        return 2;
    }
    const DatabaseLocation location{database, work + QStringLiteral("/tmp")};
    TermIndexRegistry registry(location.tmpFolder, IndexBuilding::OnRequest);
    // The build is timed once and its result is not checked.
    const double buildMs = onceMs([&] { (void)registry.buildNow(location.database); });
    std::printf("Index built in %.1f s\n\n", buildMs / 1000);

    Db db;
    sqlite3_open_v2(QFile::encodeName(database).constData(), &db.handle, SQLITE_OPEN_READONLY, nullptr);
    int found = 0, lines = 0, correct = 0;
    std::vector<double> libraryMs;
    std::printf("| edit | length | lines | planted copy found | identity | library ms |\n|---|---|---|---|---|---|\n");
    for (const PlantedCopy &c : copies) {
        // Only copies edited with variant forms search with the table, and the same choice goes to
        // distance below.
        const bool fold = c.edit == CopyEdit::Variants;
        const ParallelFinder finder(c.passage, fold ? &variants : nullptr);
        ParallelOutcome outcome;
        // Median of three runs; outcome keeps the result of the last one.
        libraryMs.push_back(medianMs(3, [&] { outcome = findParallels(finder, location, &registry, nullptr); }));
        const int copyLength = int(c.copy.toUcs4().size());
        const auto hit = std::find_if(outcome.parallels.begin(), outcome.parallels.end(), [&](const Parallel &p) {
            // Found means some line in the target record overlaps the planted span [at, at + copy
            // length). For example, with at = 100 and a copy of 30, a line starting at 120 of
            // length 15 overlaps.
            return p.rowid == c.targetRow && p.start < c.at + copyLength && c.at < p.start + p.length;
        });
        found += hit != outcome.parallels.end() ? 1 : 0;
        const std::u32string passage = countedText(c.passage).chars;
        for (const Parallel &p : outcome.parallels) {
            ++lines;
            const QList<uint> content = contentOf(db.handle, p.rowid).toUcs4();
            // The line stands when the code points at start, for length, of the stored content
            // equal its text.
            const bool stands = QString::fromUcs4(reinterpret_cast<const char32_t *>(content.mid(p.start, p.length).constData()),
                                                  p.length) == p.text;
            // Compares only the part of the passage the alignment covers with the line's text.
            const std::u32string segment = passage.substr(std::size_t(p.alignment.passageBegin),
                                                          std::size_t(p.alignment.passageEnd - p.alignment.passageBegin));
            const std::u32string foundText = countedText(p.text).chars;
            const int d = distance(segment, foundText, fold ? &variants : nullptr);
            // Alike means at least 70 % of the longer length survives the distance. For example,
            // with lengths 30 and 28 and d = 6, 2400 ≥ 2100 is alike; with d = 10, 2000 is not.
            // Every line counts toward precision, not only the planted ones.
            const bool alike = 100 * (int(std::max(segment.size(), foundText.size())) - d)
                >= 70 * int(std::max(segment.size(), foundText.size()));
            correct += stands && alike ? 1 : 0;
        }
        std::printf("| %s | %d | %zu | %s | %s | %.1f |\n", editName(c.edit), int(passage.size()), outcome.parallels.size(),
                    hit != outcome.parallels.end() ? "yes" : "NO",
                    hit != outcome.parallels.end() ? qPrintable(QString::number(hit->identity) + QLatin1Char('%')) : "-",
                    libraryMs.back());
        std::fflush(stdout);
    }

    // Whole processes: five passages of 20 to 60 characters, two of 300.
    std::vector<double> shortProcess, longProcess;
    // The first five planted passages are timed as processes, each launched once.
    for (int i = 0; i < 5; ++i)
        shortProcess.push_back(processMs(cli, work, {}, copies[std::size_t(i)].passage));
    QRandomGenerator random(5);
    for (int i = 0; i < 2; ++i) {
        // 300-character passages come from the source records of the first two copies. A record
        // too short yields an empty passage, which is skipped, so there may be fewer than two.
        const QString passage = passageOf(contentOf(db.handle, copies[std::size_t(i)].sourceRow), 300, random);
        if (!passage.isEmpty())
            longProcess.push_back(processMs(cli, work, {}, passage));
    }
    const double recall = 100.0 * found / copies.size();
    // With no lines at all, precision is 0 rather than a division by zero.
    const double precision = lines ? 100.0 * correct / lines : 0;
    // The database size is printed in MiB through a shift by 20.
    std::printf("\ncorpus %s (%s)\n", qPrintable(corpus), qPrintable(QString::number(QFileInfo(database).size() >> 20)));
    std::printf("recall %.1f %% (%d of %zu planted copies), precision %.1f %% (%d of %d lines)\n", recall, found,
                copies.size(), precision, correct, lines);
    std::printf("library, 20-60 characters: median %.1f ms, max %.1f ms\n", median(libraryMs),
                *std::max_element(libraryMs.begin(), libraryMs.end()));
    std::printf("process, 20-60 characters: median %.0f ms, max %.0f ms; 300 characters: max %.0f ms\n",
                median(shortProcess), *std::max_element(shortProcess.begin(), shortProcess.end()),
                longProcess.empty() ? 0.0 : *std::max_element(longProcess.begin(), longProcess.end()));
    goal(tableFolds, QStringLiteral("the variant table folds 黄/黃 and keeps 后/後 apart"));
    goal(recall >= 95, QStringLiteral("recall %1 % >= 95 %").arg(recall, 0, 'f', 1));
    goal(precision >= 95, QStringLiteral("precision %1 % >= 95 %").arg(precision, 0, 'f', 1));
    goal(median(libraryMs) <= 300, QStringLiteral("library median %1 ms <= 300 ms").arg(median(libraryMs), 0, 'f', 1));
    const double shortMax = *std::max_element(shortProcess.begin(), shortProcess.end());
    goal(shortMax <= 1000, QStringLiteral("20-60 characters as a process %1 ms <= 1 s").arg(shortMax, 0, 'f', 0));
    // With no 300-character passage run, 1e9 leaves that goal unmet.
    const double longMax = longProcess.empty() ? 1e9 : *std::max_element(longProcess.begin(), longProcess.end());
    goal(longMax <= 3000, QStringLiteral("300 characters as a process %1 ms <= 3 s").arg(longMax, 0, 'f', 0));
    return 0;
}
