#pragma once

#include <QByteArray>
#include <QString>

// A path named on the command line, given as the system's bytes, as a text
// the program can open it by. A path whose bytes are the locale's text comes
// back as that text. One that is not (a folder named in Big5 on another
// system: its bytes are no UTF-8) or that is longer than the system takes in
// one call is reached through a descriptor of its folder, opened here once
// and kept for the life of the process (children inherit it):
// "/proc/self/fd/N", plus "/name" for a file in it. Where the folder cannot
// be opened, the text decoded as well as it can be (the open that follows
// then says what is wrong).
QString pathArgument(const QByteArray &native);

// The path with every link resolved, as the system's bytes (a name that is
// not UTF-8 kept as it is, which a QString cannot do); empty when it does
// not resolve.
QByteArray resolvedPath(const QString &path);
