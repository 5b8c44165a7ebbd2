// The desktop program as a terminal or a file manager starts it: --help and
// --version without any display, and a folder that holds no collection.

#include "pseudoterminal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
const QString Desktop = QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex");
}

class TestDesktopProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void folderWithoutCollectionIsToldBeforeAnyWindow_data();
    void folderWithoutCollectionIsToldBeforeAnyWindow();
};

void TestDesktopProgram::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("printed");
    QTest::newRow("--help") << QStringList{u"--help"_s} << u"--program-folder"_s;
    QTest::newRow("-h after a folder") << QStringList{u"/nowhere"_s, u"-h"_s} << u"--program-folder"_s;
    QTest::newRow("--version") << QStringList{u"--version"_s} << u"tamvex "_s;
}

// No display, no platform named: a window system would end the program
// (Qt's platform plugin aborts); these are answered before one is touched.
void TestDesktopProgram::helpAndVersionNeedNoDisplay()
{
    QFETCH(QStringList, args);
    QFETCH(QString, printed);
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s})
        environment.remove(name);
    program.setProcessEnvironment(environment);
    program.start(Desktop, args);
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(QString::fromUtf8(program.readAllStandardOutput()).contains(printed), qPrintable(printed));
}

void TestDesktopProgram::folderWithoutCollectionIsToldBeforeAnyWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("--program-folder DIR") << u"option"_s;
    QTest::newRow("DIR, as a file manager passes it") << u"path"_s;
}

// A folder without jst.mdb: a message naming DIR/jst.mdb and exit 64 before
// the start screen, not a start screen and a failure at the first search.
void TestDesktopProgram::folderWithoutCollectionIsToldBeforeAnyWindow()
{
    QFETCH(QString, how);
    QTemporaryDir folder;
    QVERIFY(QFile(folder.filePath(u"Help.htm"_s)).open(QIODevice::WriteOnly));
    PseudoTerminal terminal;
    if (!terminal.isValid())
        QSKIP("no pseudo-terminal");
    QProcess program;
    const int slave = terminal.slave();
    program.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
    program.start(Desktop, how == u"option"_s ? QStringList{u"--program-folder"_s, folder.path()}
                                              : QStringList{folder.path()});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitCode(), 64);
    const QString told = QString::fromUtf8(terminal.text());
    QVERIFY2(told.contains(folder.path() + u"/jst.mdb"_s), qPrintable(told));
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{u"Help.htm"_s});
}

QTEST_GUILESS_MAIN(TestDesktopProgram)
#include "test_desktop_program.moc"
