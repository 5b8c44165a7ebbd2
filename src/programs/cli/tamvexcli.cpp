// tamvex-cli: the search spine for scripts, tests and benchmarks.
//   tamvex-cli statement [--variants] [--program-folder DIR] QUERY
//   tamvex-cli search [--variants] [--program-folder DIR] QUERY
//   tamvex-cli index [--program-folder DIR]
//   tamvex-cli mark [--variants] [--program-folder DIR] PAGEPATH TERMS
//   tamvex-cli kwic [--variants] [--program-folder DIR] [--width N] QUERY
// The commands and what each accepts are listed in clicommands.cpp.
// Texts on the command line and on output are UTF-8.

#include "clicommands.h"

#include "scratchfiles.h"
#include "systempath.h"
#include "translation.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    // The application object carries the translation of the messages.
    QCoreApplication app(argc, argv);
    Translation::install();
    // An interrupted index build removes its scratch files.
    ScratchFiles::removeOnInterrupt();
    QStringList args;
    // A collection folder as the system's bytes: a name that is not UTF-8
    // is still reached.
    for (int i = 1; i < argc; ++i)
        args << (i > 1 && std::strcmp(argv[i - 1], "--program-folder") == 0 ? pathArgument(argv[i]) : QString::fromUtf8(argv[i]));
    return runCliCommand(args);
}
