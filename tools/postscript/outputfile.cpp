#include "outputfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <iostream>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace {

// Temporaries not yet put in place; removed when the process ends early,
// since a failure anywhere in a run ends it with exit().
std::set<std::string>* pending = nullptr;

void removePendingTemporaries()
{
    for (const std::string& path : *pending)
        unlink(path.c_str());
}

std::set<std::string>& pendingTemporaries()
{
    if (!pending) {
        pending = new std::set<std::string>;
        std::atexit(removePendingTemporaries);
    }
    return *pending;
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

// The path a chain of symbolic links ends at, whether or not that file exists.
std::string followLinks(std::string path)
{
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        char link[PATH_MAX];
        ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
        if (length < 0)
            return path;
        std::string destination(link, static_cast<size_t>(length));
        path = destination[0] == '/' ? destination : folderOf(path) + "/" + destination;
    }
    return path;
}

mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : targetName(target)
{
    finalPath = followLinks(target);
    struct stat info;
    bool exists = stat(finalPath.c_str(), &info) == 0;
    // An empty name names no file: opening it fails at once, before a
    // temporary could be written that nothing can be renamed to.
    if (finalPath.empty() || (exists && !S_ISREG(info.st_mode))) {
        out.open(target, std::ios::out | std::ios::trunc | std::ios::binary);
        return;
    }
    mode = exists ? (info.st_mode & 07777) : newFileMode();

    std::string pattern = folderOf(finalPath) + "/." + baseOf(finalPath) + ".XXXXXX";
    int fd = mkstemp(&pattern[0]);
    if (fd < 0) {
        out.open(target, std::ios::out | std::ios::trunc | std::ios::binary);
        return;
    }
    close(fd);
    tempPath = pattern;
    pendingTemporaries().insert(tempPath);
    out.open(tempPath, std::ios::out | std::ios::trunc | std::ios::binary);
}

OutputFile::~OutputFile()
{
    if (!tempPath.empty() && !committed) {
        if (out.is_open())
            out.close();
        unlink(tempPath.c_str());
        pendingTemporaries().erase(tempPath);
    }
}

bool OutputFile::ok() const
{
    return out.is_open() && out.good();
}

std::ostream& OutputFile::stream()
{
    return out;
}

bool OutputFile::commit()
{
    if (committed)
        return true;
    if (!out.is_open())
        return false;
    out.flush();
    bool written = out.good();
    out.close();
    if (!written || out.fail())
        return false;
    if (!tempPath.empty()) {
        if (chmod(tempPath.c_str(), mode) != 0 || rename(tempPath.c_str(), finalPath.c_str()) != 0)
            return false;
        pendingTemporaries().erase(tempPath);
    }
    committed = true;
    return true;
}

const std::string& OutputFile::target() const
{
    return targetName;
}

void failWriting(const OutputFile& file)
{
    std::cout << "Cannot write the file \"" << file.target() << "\".\n" << std::flush;
    std::exit(1);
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
    // first's earlier file stays reachable under a name of its own until
    // second is in place too.
    std::string earlier;
    bool hadEarlier = false;
    if (!first.tempPath.empty()) {
        earlier = first.tempPath + ".old";
        if (link(first.finalPath.c_str(), earlier.c_str()) == 0) {
            hadEarlier = true;
            pendingTemporaries().insert(earlier);
        } else if (errno != ENOENT) {
            earlier.clear();  // cannot be kept, so there is no way back
        }
    }
    if (!first.commit())
        failWriting(first);
    if (!second.commit()) {
        if (hadEarlier) {
            if (rename(earlier.c_str(), first.finalPath.c_str()) == 0)
                pendingTemporaries().erase(earlier);
        } else if (!earlier.empty()) {
            unlink(first.finalPath.c_str());
        }
        failWriting(second);
    }
    if (hadEarlier) {
        unlink(earlier.c_str());
        pendingTemporaries().erase(earlier);
    }
}
