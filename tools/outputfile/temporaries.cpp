#include "temporaries.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// Temporaries not yet put in place, readable from a signal handler: a list
// that only grows, whose entries are emptied and reused, never freed.
struct Pending {
    std::atomic<char*> path{nullptr};
    Pending* next = nullptr;
};
std::atomic<Pending*> pendingList{nullptr};
static_assert(std::atomic<char*>::is_always_lock_free && std::atomic<Pending*>::is_always_lock_free,
              "a signal handler reads the list");

void removePendingTemporaries()
{
    for (Pending* entry = pendingList.load(); entry; entry = entry->next)
        if (char* path = entry->path.load())
            unlink(path);
}

const int cleanedUpSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

sigset_t cleanedUpSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : cleanedUpSignals)
        sigaddset(&set, signal);
    return set;
}

// Only async-signal-safe calls: the temporaries go, then the signal ends
// the process as it would have, so its caller still sees the signal.
extern "C" void removeTemporariesAndResignal(int signal)
{
    int saved = errno;
    removePendingTemporaries();
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    raise(signal);
    errno = saved;
}

}  // namespace

// A failure anywhere in a run ends it with exit() (failRun), and the
// signals above end it where it stands; either way the temporaries are
// removed. A signal the process was started ignoring (nohup) stays ignored.
// A file size limit is met as a write that fails (EFBIG), reported as any
// other, rather than as SIGXFSZ ending the process where it stands.
void arrangeForTheProcessEnd()
{
    static bool arranged = false;
    if (arranged)
        return;
    arranged = true;
    std::atexit(removePendingTemporaries);
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGXFSZ, &ignore, nullptr);
    for (int signal : cleanedUpSignals) {
        struct sigaction now;
        if (sigaction(signal, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO)
            || now.sa_handler != SIG_DFL)
            continue;
        struct sigaction action = {};
        action.sa_handler = removeTemporariesAndResignal;
        action.sa_mask = cleanedUpSet();
        sigaction(signal, &action, nullptr);
    }
}

SignalsHeld::SignalsHeld()
{
    sigset_t held = cleanedUpSet();
    sigprocmask(SIG_BLOCK, &held, &before);
}

SignalsHeld::~SignalsHeld()
{
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void addPending(const std::string& path)
{
    char* copy = strdup(path.c_str());
    for (Pending* entry = pendingList.load(); entry; entry = entry->next) {
        char* empty = nullptr;
        if (entry->path.compare_exchange_strong(empty, copy))
            return;
    }
    Pending* entry = new Pending;
    entry->path.store(copy);
    entry->next = pendingList.load();
    pendingList.store(entry);
}

void dropPending(const std::string& path)
{
    for (Pending* entry = pendingList.load(); entry; entry = entry->next) {
        char* held = entry->path.load();
        if (held && path == held) {
            entry->path.store(nullptr);
            free(held);
            return;
        }
    }
}
