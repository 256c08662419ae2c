/*
 * Lets a test prepare files and check that a run left a folder as it was: take a listing or
 * snapshot, run the program, take another and compare the two strings. Names are sorted first, so
 * directory order cannot make them differ. The mount part moves the whole test process into its
 * own mount namespace once, then attaches one file system per object.
 */
#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "processes.h"

std::string makeTempDir()
{
    // A writable array, since mkdtemp puts the chosen name over the X's. removeTree tests for the
    // same prefix, so change both together.
    char name[] = "/tmp/suite-test.XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    return name;
}

void removeTree(const std::string& path)
{
    // A path that starts otherwise, an empty one included, is ignored and never reaches rm.
    if (path.rfind("/tmp/suite-test.", 0) == 0)
        runProgram("/bin/rm", {"-rf", path});
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as "", just like an empty one; fileExists tells them
    // apart.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool fileExists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::vector<std::string> entriesOf(const std::string& dir)
{
    std::vector<std::string> names;
    if (DIR* folder = opendir(dir.c_str())) {
        while (dirent* entry = readdir(folder)) {
            std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(folder);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string filesIn(const std::string& dir)
{
    std::string listing;
    for (const std::string& name : entriesOf(dir))
        listing += name + "\n";
    return listing;
}

std::string attributesOf(const std::string& path)
{
    std::string names(65536, '\0');
    ssize_t length = llistxattr(path.c_str(), &names[0], names.size());
    names.resize(length > 0 ? static_cast<size_t>(length) : 0);
    std::vector<std::string> sorted;
    // Each name ends in a NUL: "a\0b\0" gives "a" at 0 and "b" at 2, then stops at 4. A failed or
    // empty listing has size 0 and skips the loop.
    for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1)
        sorted.push_back(names.c_str() + at);
    std::sort(sorted.begin(), sorted.end());
    std::string all;
    for (const std::string& name : sorted) {
        std::string value(65536, '\0');
        ssize_t size = lgetxattr(path.c_str(), name.c_str(), &value[0], value.size());
        value.resize(size > 0 ? static_cast<size_t>(size) : 0);
        // std::hash promises equal results only within one execution, so don't store these strings
        // for a later run.
        all += " " + name + "=" + std::to_string(std::hash<std::string>()(value));
    }
    return all;
}

std::string snapshot(const std::string& dir, bool contents, const std::string& prefix)
{
    std::string listing;
    for (const std::string& name : entriesOf(dir)) {
        std::string path = dir + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0)
            continue;
        std::ostringstream line;
        // The inode shows a file replaced by another with the same content.
        line << prefix << name << " " << std::oct << info.st_mode << std::dec << " "
             << info.st_uid << ":" << info.st_gid << " " << info.st_nlink << " " << info.st_ino
             << attributesOf(path);
        if (S_ISLNK(info.st_mode)) {
            char text[4096];
            ssize_t length = readlink(path.c_str(), text, sizeof text);
            line << " -> " << std::string(text, length > 0 ? static_cast<size_t>(length) : 0);
        } else if (S_ISREG(info.st_mode) && contents) {
            line << " " << std::hash<std::string>()(readFile(path));
        }
        listing += line.str() + "\n";
        // lstat reports a link as a link, so linked folders are not entered and cannot cause a
        // loop. Below "sub", the prefix makes names such as "sub/a".
        if (S_ISDIR(info.st_mode))
            listing += snapshot(path, contents, prefix + name + "/");
    }
    return listing;
}

ScratchMount::ScratchMount(const std::string& path, const std::string& type,
                           const std::string& options)
    : at(path)
{
    // A static, so this runs once per process. Marking every mount private keeps later mounts from
    // spreading back to the namespace the process came from.
    static const bool ownMounts =
        unshare(CLONE_NEWNS) == 0
        && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    static_cast<void>(ownMounts);
    mkdir(at.c_str(), 0777);
    mounted = mount(type.c_str(), at.c_str(), type.c_str(), MS_NOSUID | MS_NODEV,
                    options.c_str()) == 0;
    if (!mounted)
        why = "cannot mount a " + type + " here: " + strerror(errno);
}

ScratchMount::~ScratchMount()
{
    // MNT_DETACH lets the unmount succeed even while a file there is still open.
    if (mounted)
        umount2(at.c_str(), MNT_DETACH);
}

void ScratchMount::fill() const
{
    int fd = open((at + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static const char block[4096] = {};
    // Writes until one fails, as when no space is left. Call only when mounted is true, so that
    // the filler lands on the scratch file system.
    while (fd >= 0 && write(fd, block, sizeof block) > 0) {
    }
    close(fd);
}

void ScratchMount::free() const
{
    unlink((at + "/filler").c_str());
}
