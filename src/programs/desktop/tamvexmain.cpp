// tamvex: the desktop program. It opens on the start screen and finds
// everything in its own folder, or in the collection folder its command
// line names (tamvex --program-folder DIR, or a folder or its jst.mdb as a
// file manager passes it).

#include "desktoparguments.h"
#include "editorforms.h"
#include "forms.h"
#include "frmini.h"
#include "frmtamvexmain.h"
#include "messagebox.h"
#include "importactions.h"
#include "parallelactions.h"
#include "programfolder.h"
#include "scratchfiles.h"
#include "systempath.h"
#include "translation.h"

#include <QAction>
#include <QApplication>

#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {
void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toUtf8().constData(), stream);
    std::fflush(stream);
}

// --help and --version need no window system: a terminal without a
// display, or a package check, gets its answer.
int answerWithoutDisplay(int argc, char **argv, DesktopRequest request)
{
    QCoreApplication core(argc, argv);
    Translation::install();
    if (request == DesktopRequest::Help)
        print(stdout, desktopHelpText());
    else
        print(stdout, QStringLiteral("tamvex " TAMVEX_VERSION "\n"));
    return std::ferror(stdout) ? 2 : 0;
}
}

int main(int argc, char **argv)
{
    QStringList rawArguments;
    for (int i = 1; i < argc; ++i)
        rawArguments.append(QString::fromLocal8Bit(argv[i]));
    if (const DesktopRequest request = desktopRequest(rawArguments); request != DesktopRequest::Run)
        return answerWithoutDisplay(argc, argv, request);

    // The browser engine's sandbox refuses to run as root.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Translation::install();
    // An interrupted index build removes its scratch files.
    ScratchFiles::removeOnInterrupt();
    app.setQuitOnLastWindowClosed(false);
    // Paths as the system's bytes: a folder name that is not UTF-8 is still
    // reached (QApplication has taken its own options out of argv).
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << (std::strcmp(argv[i], "--program-folder") == 0 ? QString::fromUtf8(argv[i]) : pathArgument(argv[i]));
    const DesktopArguments arguments = parseDesktopArguments(args);
    if (!arguments.error.isEmpty()) {
        print(stderr, arguments.error + QLatin1Char('\n'));
        // Started from a file manager ("Open with": one path, no terminal),
        // nobody reads standard error: the reader is told in a box as well.
        if (arguments.pathOnly && !::isatty(STDERR_FILENO))
            MessageBox::show(arguments.error);
        return 64;
    }
    // Every file is then found in that folder, as if the programs lay there.
    if (!arguments.programFolder.isEmpty())
        setProgramFolderOverride(arguments.programFolder);

    Forms::registerForm(QStringLiteral("FrmIni"), [] { return new FrmIni; });
    // The import's entries live in the main window: Ctrl+I, Ctrl+O and the
    // page's context menu.
    Forms::registerForm(QStringLiteral("FrmTamvexMain"), [] {
        auto *window = new FrmTamvexMain;
        for (QAction *entry : ImportActions::install(window))
            window->addPageAction(entry);
        window->addPageAction(ParallelActions::install(window));
        return window;
    });
    registerEditorForms();
    Forms::setLastUnloadedHandler([] { QCoreApplication::quit(); });

    Forms::instance(QStringLiteral("FrmIni"))->Show();
    return app.exec();
}
