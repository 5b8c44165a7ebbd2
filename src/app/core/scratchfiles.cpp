#include "scratchfiles.h"

#include <atomic>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {
constexpr int kSlots = 16;
constexpr std::size_t kPathBytes = 4096;

enum : int { Free = 0, Filling = 1, Ready = 2 };

struct Slot {
    std::atomic<int> state{Free};
    char path[kPathBytes] = {};
};

// Zero from the start, with no code run to make it so: an initialiser that
// wrote each slot's state touched the 16 pages of the table at every
// process start.
constinit Slot g_slots[kSlots];

void removeAndEnd(int signal)
{
    for (Slot &slot : g_slots)
        if (slot.state.load() == Ready)
            ::unlink(slot.path);
    // The default action ends the process with the signal, as a shell expects.
    std::signal(signal, SIG_DFL);
    ::raise(signal);
}
}

namespace ScratchFiles {

int add(const QByteArray &nativePath)
{
    if (nativePath.isEmpty() || std::size_t(nativePath.size()) >= kPathBytes)
        return -1;
    for (int i = 0; i < kSlots; ++i) {
        int expected = Free;
        if (g_slots[i].state.compare_exchange_strong(expected, Filling)) {
            std::memcpy(g_slots[i].path, nativePath.constData(), std::size_t(nativePath.size()) + 1);
            g_slots[i].state.store(Ready);
            return i;
        }
    }
    return -1;
}

void remove(int slot)
{
    if (slot >= 0 && slot < kSlots)
        g_slots[slot].state.store(Free);
}

void removeOnInterrupt()
{
    struct sigaction action = {};
    action.sa_handler = removeAndEnd;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}
}
