#pragma once

#include <QString>
#include <QStringList>

// tamvex-cli import [--into DIR] [--encoding NAME] [--split auto|none|REGEX] SOURCE...
// Makes DIR (the program folder when not named) a collection of the
// sources, or adds them to the one there. Exit 0 when every file went in
// (or was in already), 1 when any was skipped, 2 when nothing could be
// written, 64 for a wrong command line.
int importCommand(const QStringList &args, const QString &defaultFolder);
