#pragma once

#include <QByteArray>

// The scratch files this process is writing, so that an interrupt or a
// termination request (SIGINT, SIGTERM) removes them before the process
// ends: a build cut short leaves nothing behind. The list is read by the
// signal handler, so it is a fixed table written without locks.
namespace ScratchFiles {

// Registers a file (the system's bytes of its absolute path); returns its
// slot, or -1 when the table is full or the path too long (the file is then
// only removed by a later build that finds its process gone).
int add(const QByteArray &nativePath);
// Forgets a slot (the file was renamed into place or removed).
void remove(int slot);

// Installs the handlers of SIGINT and SIGTERM that remove every registered
// file and then end the process as the signal would have.
void removeOnInterrupt();
}
