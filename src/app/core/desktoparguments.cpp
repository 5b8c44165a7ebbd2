/*
 * Turns the desktop program's command line into a DesktopArguments. desktopRequest picks help or
 * version first, and only a Run request goes on to parsing, which accepts no argument,
 * --program-folder DIR or a single path. It then checks on disk that the named folder exists and
 * holds jst.mdb. Each failure stops at once with a translated message in error, leaving
 * programFolder empty; desktopHelpText reuses the same usage line.
 */
#include "desktoparguments.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString usage()
{
    return QCoreApplication::translate("DesktopArguments", "usage: tamvex [--program-folder DIR | DIR | DIR/jst.mdb]");
}
}

DesktopRequest desktopRequest(const QStringList &args)
{
    // Help wins over version wherever either appears, so "--version -h" asks for help.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")))
        return DesktopRequest::Help;
    if (args.contains(QLatin1String("--version")))
        return DesktopRequest::Version;
    return DesktopRequest::Run;
}

DesktopArguments parseDesktopArguments(const QStringList &args)
{
    DesktopArguments parsed;
    parsed.request = desktopRequest(args);
    if (parsed.request != DesktopRequest::Run)
        return parsed;
    QString path;
    if (args.size() == 2 && args.first() == QLatin1String("--program-folder"))
        path = args.at(1);
    else if (args.size() == 1 && !args.first().startsWith(QLatin1Char('-'))) {
        path = args.first();
        // Marks the form a file manager passes; --program-folder DIR leaves it false.
        parsed.pathOnly = true;
    }
    else if (!args.isEmpty()) {
        // Reached for any other shape, such as --program-folder without DIR, three arguments, or a
        // single argument starting with '-'.
        parsed.error = usage();
        return parsed;
    }
    // With no arguments programFolder stays empty, which means the program's own folder.
    if (args.isEmpty())
        return parsed;
    const QFileInfo info(path);
    // A file path stands for the folder it lies in, so "/data/coll/jst.mdb" gives "/data/coll"; a
    // folder stands for itself.
    const QFileInfo folder = info.isDir() ? info : QFileInfo(info.absolutePath());
    if (path.isEmpty() || !info.exists() || !folder.isDir()) {
        parsed.error = QCoreApplication::translate("DesktopArguments", "No collection folder at '%1'.").arg(path);
        return parsed;
    }
    // A folder named as the database is (DIR/jst.mdb a folder) is no
    // collection folder unless it holds a database of its own.
    if (info.isDir() && info.fileName().compare(QLatin1String("jst.mdb"), Qt::CaseInsensitive) == 0
        && !QFileInfo::exists(info.absoluteFilePath() + QLatin1String("/jst.mdb"))) {
        parsed.error = QCoreApplication::translate("DesktopArguments", "'%1' is a folder, not the collection's database file jst.mdb.")
                           .arg(path);
        return parsed;
    }
    const QString database = folder.absoluteFilePath() + QStringLiteral("/jst.mdb");
    // A link to nothing is missing as well; what a file there is, is told
    // when it is opened.
    if (!QFileInfo::exists(database)) {
        parsed.error = QCoreApplication::translate("DesktopArguments",
                                                   "No collection in '%1': the database %2 is not there. "
                                                   "Open the folder that holds the collection's jst.mdb.")
                           .arg(folder.absoluteFilePath(), database);
        return parsed;
    }
    // Stored absolute, so a relative DIR no longer depends on the working directory.
    parsed.programFolder = folder.absoluteFilePath();
    return parsed;
}

QString desktopHelpText()
{
    return usage() + QLatin1String("\n\n")
           + QCoreApplication::translate(
               "DesktopArguments",
               "Full-text search of a collection of classical Chinese medical texts.\n"
               "\n"
               "  (no argument)         open the collection installed beside the program\n"
               "  --program-folder DIR  open the collection in DIR, the folder that holds jst.mdb\n"
               "  DIR or DIR/jst.mdb    the same, as a file manager passes it\n"
               "  --help, -h            print this help and end\n"
               "  --version             print the version and end\n"
               "\n"
               "Scripts search, mark and export with tamvex-cli.\n");
}
