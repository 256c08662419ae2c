#include "outputfile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "failure.h"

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

const int cleanedUpSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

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

// A failure anywhere in a run ends it with exit() (failRun), and the
// signals above end it where it stands; either way the temporaries are
// removed. A signal the process was started ignoring (nohup) stays ignored.
void removeTemporariesWhenTheProcessEnds()
{
    static bool arranged = false;
    if (arranged)
        return;
    arranged = true;
    std::atexit(removePendingTemporaries);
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

// Holds those signals back while a temporary is made or put in place, so
// that none is left unrecorded and no document is left half written.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held = cleanedUpSet();
        sigprocmask(SIG_BLOCK, &held, &before);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &before, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before;
};

void addPending(const std::string& path)
{
    removeTemporariesWhenTheProcessEnds();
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

std::string folderOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path)
{
    std::string::size_type slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path a chain of symbolic links ends at, whether or not that file
// exists. Called only where the system found no loop in the chain.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char link[PATH_MAX];
        ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
        if (length <= 0)
            return path;
        std::string destination(link, static_cast<size_t>(length));
        path = destination[0] == '/' ? destination : folderOf(path) + "/" + destination;
    }
    return path;
}

std::string fromTheRoot(const std::string& path)
{
    char folder[PATH_MAX];
    if (!realpath(folderOf(path).c_str(), folder))
        return path;
    return std::string(folder) + "/" + baseOf(path);
}

mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// Whether this user may write the existing file, asked of the system the
// way a truncating open asks it (O_CREAT included, which sticky folders may
// refuse on another user's file), without truncating anything.
bool opensForWriting(const std::string& path)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    close(fd);
    return true;
}

// A truncating open, every write and the close checked.
bool writeWhole(const std::string& path, const std::string& text)
{
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    for (std::string::size_type done = 0; done < text.size();) {
        ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            close(fd);
            return false;
        }
        done += static_cast<std::string::size_type>(written);
    }
    return close(fd) == 0;
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : targetName(target), out(nullptr)
{
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            way = Way::Direct;
            if (file.open(target, std::ios::out | std::ios::trunc | std::ios::binary))
                out.rdbuf(&file);
            return;
        }
        if (!opensForWriting(target))
            return;
        existed = true;
        device = info.st_dev;
        inode = info.st_ino;
        mode = info.st_mode & 07777;
        finalPath = followLinks(target);
        canonicalPath = fromTheRoot(finalPath);
        // A rename gives the file a new owner, group and link count:
        // another user's file, or one of several names, is written into.
        bool renameKeepsTheFile = info.st_nlink == 1 && info.st_uid == geteuid();
        if (!renameKeepsTheFile || !openTemporary(true, info.st_gid))
            holdInMemory();
        return;
    }
    // Anything but a missing file (a loop, a name too long, a folder that
    // cannot be searched) refuses a plain open too.
    if (errno != ENOENT)
        return;
    finalPath = followLinks(target);
    if (baseOf(finalPath).empty())
        return;
    canonicalPath = fromTheRoot(finalPath);
    mode = newFileMode();
    if (openTemporary(false, 0))
        return;
    // The folder takes the new file but not the temporary's longer name.
    if (errno == ENAMETOOLONG)
        holdInMemory();
}

bool OutputFile::openTemporary(bool keepGroup, gid_t group)
{
    std::string pattern = folderOf(finalPath) + "/." + baseOf(finalPath) + ".XXXXXX";
    SignalsHeld signalsHeld;
    int fd = mkstemp(&pattern[0]);
    if (fd < 0)
        return false;
    struct stat info;
    if (keepGroup && (fstat(fd, &info) != 0 || info.st_gid != group)) {
        close(fd);
        unlink(pattern.c_str());
        return false;
    }
    close(fd);
    addPending(pattern);
    tempPath = pattern;
    way = Way::Rename;
    if (file.open(tempPath, std::ios::out | std::ios::trunc | std::ios::binary))
        out.rdbuf(&file);
    return true;
}

void OutputFile::holdInMemory()
{
    way = Way::InPlace;
    out.rdbuf(&held);
}

OutputFile::~OutputFile()
{
    if (way == Way::Rename && !committed) {
        file.close();
        unlink(tempPath.c_str());
        dropPending(tempPath);
    }
}

bool OutputFile::ok() const
{
    return out.rdbuf() != nullptr && out.good();
}

std::ostream& OutputFile::stream()
{
    return out;
}

bool OutputFile::commit()
{
    if (committed)
        return true;
    if (!ok())
        return false;
    SignalsHeld signalsHeld;
    out.flush();
    bool written = out.good();
    switch (way) {
    case Way::Refused:
        return false;
    case Way::Direct:
        if (!file.close() || !written)
            return false;
        break;
    case Way::Rename:
        if (!file.close() || !written || chmod(tempPath.c_str(), mode) != 0
            || rename(tempPath.c_str(), finalPath.c_str()) != 0)
            return false;
        dropPending(tempPath);
        break;
    case Way::InPlace:
        if (!written || !writeWhole(targetName, held.str()))
            return false;
        break;
    }
    committed = true;
    return true;
}

const std::string& OutputFile::target() const
{
    return targetName;
}

bool OutputFile::sameFileAs(const OutputFile& other) const
{
    auto whole = [](const OutputFile& file) {
        return file.way == Way::Rename || file.way == Way::InPlace;
    };
    if (!whole(*this) || !whole(other))
        return false;
    return canonicalPath == other.canonicalPath
           || (existed && other.existed && device == other.device && inode == other.inode);
}

void failWriting(const OutputFile& file)
{
    failRun("Cannot write the file \"" + file.target() + "\".");
}

void requireWritten(OutputFile& file)
{
    file.stream().flush();
    if (!file.ok())
        failWriting(file);
}

void commitOrFail(OutputFile& file)
{
    if (!file.commit())
        failWriting(file);
}

void commitBothOrFail(OutputFile& first, OutputFile& second)
{
    SignalsHeld signalsHeld;
    // A renamed file can be put back from a link to its earlier text; one
    // written into cannot, so it is not the one that may need putting back.
    bool swap = first.way != OutputFile::Way::Rename && second.way == OutputFile::Way::Rename;
    OutputFile& early = swap ? second : first;
    OutputFile& late = swap ? first : second;

    // early's earlier file stays reachable under a name of its own until
    // late is in place too.
    std::string earlier;
    bool hadEarlier = false;
    if (early.way == OutputFile::Way::Rename) {
        earlier = early.tempPath + ".old";
        if (link(early.finalPath.c_str(), earlier.c_str()) == 0) {
            hadEarlier = true;
            addPending(earlier);
        } else if (errno != ENOENT) {
            earlier.clear();  // cannot be kept, so there is no way back
        }
    }
    if (!early.commit())
        failWriting(early);
    if (!late.commit()) {
        if (hadEarlier) {
            if (rename(earlier.c_str(), early.finalPath.c_str()) == 0)
                dropPending(earlier);
        } else if (!earlier.empty()) {
            unlink(early.finalPath.c_str());
        }
        failWriting(late);
    }
    if (hadEarlier) {
        unlink(earlier.c_str());
        dropPending(earlier);
    }
}
