// The desktop program's main window on a collection, as a reader waits for
// it: from the input event (the search button clicked with an empty query
// box, which lists every record, and Enter in the query box on a frequent
// term) to the marked page of the first row written, and on to the page
// loaded in the browser. Two situations, each a fresh start of the window:
//   first start: no kept index, so the window builds one in the background
//                (on the other core) while these searches scan;
//   kept index:  a later start that finds the index kept in tmp/.
// Prints the medians with "goal met" or "missed" for each goal and writes
// them as JSON (bench/summary/goal_table.py --window reads its rows).
//
//   tamvex_bench_window [--runs N] [--term T] [--json FILE] COLLECTION_DIR WORK_DIR
//
// COLLECTION_DIR is read only: its jst.mdb (and pages/, Help.htm) are
// copied into WORK_DIR, where the window keeps its index and pages. A
// collection whose records name no page there (the synthetic corpus) gets
// one page, made from its first record. Run it on Xvfb or with
// QT_QPA_PLATFORM=offscreen.

#include "benchtimer.h"
#include "bookpage.h"
#include "editorforms.h"
#include "forms.h"
#include "frmini.h"
#include "frmtamvexmain.h"
#include "graphicalbutton.h"
#include "messagebox.h"
#include "programfolder.h"
#include "resultgrid.h"
#include "termindexregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QWebEngineView>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

namespace {
constexpr double KeptGoalMs = 150;
constexpr double FirstStartGoalMs = 500;

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The main window, noting when the record display has written its page.
class TimedMain : public FrmTamvexMain {
public:
    void Grd1_RowColChange() override
    {
        FrmTamvexMain::Grd1_RowColChange();
        ++displays;
        displayed = Clock::now();
    }
    int displays = 0;
    Clock::time_point displayed;
};

struct Timing {
    double pageMs = -1;   // input event -> the marked page written
    double loadedMs = -1; // input event -> the browser has loaded it
    double wholeMs = -1;  // input event -> the whole result listed
    int rows = 0;
};

struct Situation {
    QList<double> buttonPage, buttonLoaded, buttonWhole, enterPage, enterLoaded, enterWhole;
    int buttonRows = 0, enterRows = 0;
};

bool copyFile(const QString &from, const QString &to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// jst.mdb, Help.htm and the pages folder (links followed: the big corpus
// links its pages to the small one's).
bool copyCollection(const QString &from, const QString &to)
{
    QDir().mkpath(to + QStringLiteral("/tmp"));
    if (!copyFile(from + QStringLiteral("/jst.mdb"), to + QStringLiteral("/jst.mdb")))
        return false;
    if (QFile::exists(from + QStringLiteral("/Help.htm")))
        copyFile(from + QStringLiteral("/Help.htm"), to + QStringLiteral("/Help.htm"));
    const QString pages = QFileInfo(from + QStringLiteral("/pages")).canonicalFilePath();
    if (!pages.isEmpty() && !QFileInfo::exists(to + QStringLiteral("/pages"))) {
        QDir().mkpath(to + QStringLiteral("/pages"));
        QDirIterator it(pages, QDir::Files);
        while (it.hasNext()) {
            it.next();
            QFile::copy(it.filePath(), to + QStringLiteral("/pages/") + it.fileName());
        }
    }
    return true;
}

struct Collection {
    int records = 0;
    qint64 contentBytes = 0;
};

// Counts the records and, where the first record's page is missing, writes
// it from that record (the synthetic corpus names one page for all).
Collection prepareFirstPage(const QString &folder)
{
    Collection c;
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(folder + QStringLiteral("/jst.mdb")).constData(), &db, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return c;
    }
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "select count(*), sum(length(cast(content as blob))) from maindata", -1, &st, nullptr)
            == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW) {
        c.records = sqlite3_column_int(st, 0);
        c.contentBytes = sqlite3_column_int64(st, 1);
    }
    sqlite3_finalize(st);
    if (sqlite3_prepare_v2(db, "select subject, htm, content from maindata limit 1", -1, &st, nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW) {
        const auto text = [st](int col) {
            return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, col)));
        };
        const QString page = folder + QLatin1Char('/') + text(1).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!QFileInfo::exists(page)) {
            QFile out(page);
            if (out.open(QIODevice::WriteOnly))
                out.write(BookPage::render(text(0), text(2), false).bytes);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return c;
}

void removeKeptIndexes(const QString &folder)
{
    QDir tmp(folder + QStringLiteral("/tmp"));
    for (const QString &name : tmp.entryList({QStringLiteral("tamvex-index-*")}, QDir::Files))
        tmp.remove(name);
}

// Waits until the browser has loaded the page the window asked for last.
bool waitForLoad(TimedMain *main, int timeoutMs = 20000)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < timeoutMs) {
        if (main->LblDesc()->url() == QUrl::fromLocalFile(main->navigatedPath()) && !main->LblDesc()->page()->isLoading())
            return true;
        QTest::qWait(1);
    }
    return false;
}

// One search from its input event to the page written and loaded.
Timing timeSearch(TimedMain *main, const QString &box, bool byButton)
{
    QTest::qWait(300); // what the window's previous step started settles
    main->TxtQuery()->setEditText(box);
    main->TxtQuery()->setFocus();
    QTest::qWait(50); // the focus has come
    const int before = main->displays;
    bool loaded = false;
    Clock::time_point loadedAt;
    const auto connection = QObject::connect(main->LblDesc(), &QWebEngineView::loadFinished, main, [&] {
        if (main->displays > before && !loaded) {
            loaded = true;
            loadedAt = Clock::now();
        }
    });
    const Clock::time_point start = Clock::now();
    if (byButton)
        QTest::mouseClick(main->Command1(), Qt::LeftButton);
    else
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // where the reader's key goes
    Timing t;
    QElapsedTimer waited;
    waited.start();
    // A search that found nothing shows a message and no page.
    while (main->displays == before && main->isSearching() && waited.elapsed() < 60000)
        QTest::qWait(1);
    if (main->displays == before) {
        std::fprintf(stderr, "«%s»: no page shown\n", qPrintable(box));
        return t;
    }
    t.pageMs = std::chrono::duration<double, std::milli>(main->displayed - start).count();
    // The first rows of a long search may come before the rest.
    while (main->isSearching() && waited.elapsed() < 60000)
        QTest::qWait(1);
    t.wholeMs = msSince(start);
    t.rows = main->Grd1()->Rows() - 1;
    while (!loaded && waited.elapsed() < 60000)
        QTest::qWait(1);
    QObject::disconnect(connection);
    if (loaded)
        t.loadedMs = std::chrono::duration<double, std::milli>(loadedAt - start).count();
    return t;
}

TimedMain *startWindow()
{
    auto *start = Forms::instance<FrmIni>(QStringLiteral("FrmIni"));
    start->Show();
    start->cmdQuery->click();
    auto *main = static_cast<TimedMain *>(Forms::existing(QStringLiteral("FrmTamvexMain")));
    if (!main || !QTest::qWaitForWindowExposed(main))
        return nullptr;
    waitForLoad(main);
    return main;
}

void runSituation(Situation &s, const QString &term)
{
    TimedMain *main = startWindow();
    if (!main) {
        std::fprintf(stderr, "the main window did not open\n");
        return;
    }
    const Timing button = timeSearch(main, QString(), true);
    const Timing enter = timeSearch(main, term, false);
    s.buttonPage << button.pageMs;
    s.buttonLoaded << button.loadedMs;
    s.buttonWhole << button.wholeMs;
    s.enterWhole << enter.wholeMs;
    s.enterPage << enter.pageMs;
    s.enterLoaded << enter.loadedMs;
    s.buttonRows = button.rows;
    s.enterRows = enter.rows;
    Forms::reset(); // the window goes, its index build with it
    QTest::qWait(100);
}

// A time of -1: no page was shown.
bool met(double ms, double goalMs)
{
    return ms >= 0 && ms <= goalMs;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v[v.size() / 2];
}

QJsonObject figures(const Situation &s, const QString &term, double goalMs)
{
    const auto list = [](const QList<double> &v) {
        QJsonArray a;
        for (double x : v)
            a.append(x);
        return a;
    };
    const double button = median(s.buttonPage), enter = median(s.enterPage);
    return QJsonObject{{QStringLiteral("button_rows"), s.buttonRows},
                       {QStringLiteral("enter_term"), term},
                       {QStringLiteral("enter_rows"), s.enterRows},
                       {QStringLiteral("button_page_ms"), median(s.buttonPage)},
                       {QStringLiteral("button_loaded_ms"), median(s.buttonLoaded)},
                       {QStringLiteral("enter_page_ms"), median(s.enterPage)},
                       {QStringLiteral("enter_loaded_ms"), median(s.enterLoaded)},
                       {QStringLiteral("button_whole_ms"), median(s.buttonWhole)},
                       {QStringLiteral("enter_whole_ms"), median(s.enterWhole)},
                       {QStringLiteral("button_page_runs_ms"), list(s.buttonPage)},
                       {QStringLiteral("enter_page_runs_ms"), list(s.enterPage)},
                       {QStringLiteral("goal_ms"), goalMs},
                       {QStringLiteral("goal_met"), met(button, goalMs) && met(enter, goalMs)}};
}

void printSituation(const char *name, const QJsonObject &f)
{
    std::printf("| %s | list all (button, %d rows) | %.0f ms | %.0f ms | %.0f ms | ≤ %.0f ms | %s |\n", name,
                f[QStringLiteral("button_rows")].toInt(), f[QStringLiteral("button_page_ms")].toDouble(),
                f[QStringLiteral("button_loaded_ms")].toDouble(), f[QStringLiteral("button_whole_ms")].toDouble(),
                f[QStringLiteral("goal_ms")].toDouble(),
                met(f[QStringLiteral("button_page_ms")].toDouble(), f[QStringLiteral("goal_ms")].toDouble()) ? "goal met"
                                                                                                              : "missed");
    std::printf("| %s | Enter on «%s» (%d rows) | %.0f ms | %.0f ms | %.0f ms | ≤ %.0f ms | %s |\n", name,
                qPrintable(f[QStringLiteral("enter_term")].toString()), f[QStringLiteral("enter_rows")].toInt(),
                f[QStringLiteral("enter_page_ms")].toDouble(), f[QStringLiteral("enter_loaded_ms")].toDouble(),
                f[QStringLiteral("enter_whole_ms")].toDouble(), f[QStringLiteral("goal_ms")].toDouble(),
                met(f[QStringLiteral("enter_page_ms")].toDouble(), f[QStringLiteral("goal_ms")].toDouble()) ? "goal met"
                                                                                                             : "missed");
}
}

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int runs = 5;
    QString term = QStringLiteral(u"風");
    QString json;
    while (args.size() > 2) {
        const QString option = args.takeFirst();
        if (option == QLatin1String("--runs"))
            runs = args.takeFirst().toInt();
        else if (option == QLatin1String("--term"))
            term = args.takeFirst();
        else if (option == QLatin1String("--json"))
            json = args.takeFirst();
    }
    if (args.size() != 2 || runs < 1) {
        std::fprintf(stderr, "usage: tamvex_bench_window [--runs N] [--term T] [--json FILE] COLLECTION_DIR WORK_DIR\n");
        return 64;
    }
    const QString work = QDir(args[1]).absolutePath();
    if (!copyCollection(args[0], work)) {
        std::fprintf(stderr, "could not copy %s into %s\n", qPrintable(args[0]), qPrintable(work));
        return 2;
    }
    const Collection collection = prepareFirstPage(work);

    setProgramFolderOverride(work);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, work + QStringLiteral("/settings"));
    MessageBox::setObserver([](const QString &prompt, const QString &) {
        std::fprintf(stderr, "message: %s\n", qPrintable(prompt));
    });
    const auto registerForms = [] {
        Forms::reset();
        Forms::registerForm(QStringLiteral("FrmIni"), [] { return new FrmIni; });
        Forms::registerForm(QStringLiteral("FrmTamvexMain"), [] { return new TimedMain; });
        registerEditorForms();
    };

    // First starts: each finds no index and builds one in the background.
    Situation first;
    for (int run = 0; run < runs; ++run) {
        removeKeptIndexes(work);
        registerForms();
        runSituation(first, term);
    }
    // Later starts: the index is kept.
    {
        TermIndexRegistry registry(work + QStringLiteral("/tmp"), IndexBuilding::OnRequest);
        const auto built = registry.buildNow(work + QStringLiteral("/jst.mdb"));
        if (!built.ok()) {
            std::fprintf(stderr, "index: %s\n", qPrintable(built.failure().description));
            return 2;
        }
    }
    Situation kept;
    for (int run = 0; run < runs; ++run) {
        registerForms();
        runSituation(kept, term);
    }

    const QJsonObject firstFigures = figures(first, term, FirstStartGoalMs);
    const QJsonObject keptFigures = figures(kept, term, KeptGoalMs);
    std::printf("Main window on %s: %d records, %.0f MB of content, medians of %d starts; %s platform\n\n",
                qPrintable(QDir(args[0]).dirName()), collection.records, collection.contentBytes / 1e6, runs,
                qPrintable(QGuiApplication::platformName()));
    std::printf("| start | input | to the page written | to the page loaded | to the whole list | goal (page written) | |\n"
                "|---|---|---:|---:|---:|---:|---|\n");
    printSituation("first (index built meanwhile)", firstFigures);
    printSituation("kept index", keptFigures);
    if (!json.isEmpty()) {
        QFile out(json);
        // One row per goal, as the goal table reads them.
        QJsonArray rows;
        for (const auto &situation : {std::pair{firstFigures, QStringLiteral("first start, index built meanwhile")},
                                      std::pair{keptFigures, QStringLiteral("kept index")}}) {
            // Named, not bound: a lambda may not capture a structured binding.
            const auto &figures = situation.first;
            const QString &state = situation.second;
            const double goal = figures[QStringLiteral("goal_ms")].toDouble() / 1000;
            const auto row = [&](const QString &what, const char *key) {
                const double ms = figures[QLatin1String(key)].toDouble();
                rows.append(QJsonObject{{QStringLiteral("what"), what + QStringLiteral(", ") + state},
                                        {QStringLiteral("seconds"), ms < 0 ? 1e9 : ms / 1000},
                                        {QStringLiteral("goal_seconds"), goal}});
            };
            row(QStringLiteral("search button (list all) to the page written"), "button_page_ms");
            row(QStringLiteral("Enter on «%1» to the page written").arg(term), "enter_page_ms");
        }
        const QJsonObject all{{QStringLiteral("rows"), rows},
                              {QStringLiteral("corpus"), QDir(args[0]).dirName()},
                              {QStringLiteral("records"), collection.records},
                              {QStringLiteral("content_bytes"), static_cast<double>(collection.contentBytes)},
                              {QStringLiteral("runs"), runs},
                              {QStringLiteral("platform"), QGuiApplication::platformName()},
                              {QStringLiteral("first_start"), firstFigures},
                              {QStringLiteral("kept_index"), keptFigures}};
        if (!out.open(QIODevice::WriteOnly) || out.write(QJsonDocument(all).toJson()) < 0)
            return 2;
    }
    return 0;
}
