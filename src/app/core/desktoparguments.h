#pragma once

#include <QString>
#include <QStringList>

// What the desktop program is asked to do.
enum class DesktopRequest {
    Run,     // open the start screen
    Help,    // print how to call it and end (--help, -h)
    Version, // print its version and end (--version)
};

// What the desktop program's command line asks for.
struct DesktopArguments {
    DesktopRequest request = DesktopRequest::Run;
    QString programFolder; // the collection's folder; empty: the program's own
    QString error;         // what is wrong with the command line; empty when nothing
    bool pathOnly = false; // one path and nothing else: the form a file manager's "Open with" passes
};

// Whether the arguments ask for help or the version: answered before any
// window system is touched, so that it works without a display. Any
// "--help" or "-h" asks for help, else any "--version" for the version.
DesktopRequest desktopRequest(const QStringList &args);

// Reads the arguments after the program's name: none; "--program-folder
// DIR"; or one path, as a file manager passes it ("Open with"), naming the
// collection's folder or a file in it (its jst.mdb); or a request of
// desktopRequest. The folder must exist and hold jst.mdb (a folder opened
// by mistake is told at once, naming the file that is missing).
DesktopArguments parseDesktopArguments(const QStringList &args);

// The text --help prints, in the reader's language.
QString desktopHelpText();
