#include "outputfile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "failure.h"
#include "paths.h"
#include "temporaries.h"

namespace {

// Opens the existing file for writing the way a truncating open asks the
// system (O_CREAT included, which sticky folders may refuse on another
// user's file), without truncating anything.
int openForWriting(const std::string& path)
{
    return open(path.c_str(), O_WRONLY | O_CREAT | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
}

// Whether the file carries an access control list or any other extended
// attribute (security labels included), which a file made afresh would not
// carry alike. A file whose attributes cannot be listed counts as carrying
// some; one on a file system without them carries none.
bool hasAttributes(int fd)
{
    ssize_t names = flistxattr(fd, nullptr, 0);
    return names != 0 && !(names < 0 && errno == ENOTSUP);
}

// Creates a file of a fresh name beside path, as a plain open with mode
// 0666 creates one (the umask, or the folder's default ACL, decides its
// permissions), and never through a link someone put there.
int createBeside(const std::string& path, std::string& name)
{
    static const char characters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
            return -1;
        std::string suffix;
        for (unsigned char byte : random)
            suffix += characters[byte % (sizeof characters - 1)];
        name = folderOf(path) + "/." + baseOf(path) + "." + suffix;
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                      0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Writes all of data at offset on, every write checked.
bool writeAt(int fd, const char* data, std::size_t size, off_t offset)
{
    for (std::size_t done = 0; done < size;) {
        ssize_t written = pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Makes the file's blocks up to length its own, so that writing there
// needs no more space. Mode 0 also meets the file size limit, which
// FALLOC_FL_KEEP_SIZE would pass by. Where the file system reserves
// nothing ahead, zeros beyond the earlier end take the space, and
// fdatasync makes the file system (a network one too) grant it now; one
// that cannot sync (EINVAL) has granted it with the writes.
bool reserveUpTo(int fd, off_t earlierLength, off_t length)
{
    int result;
    do
        result = fallocate(fd, 0, 0, length);
    while (result != 0 && errno == EINTR);
    if (result == 0)
        return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS)
        return false;
    static const char zeros[65536] = {};
    for (off_t at = earlierLength; at < length; at += static_cast<off_t>(sizeof zeros)) {
        std::size_t size = static_cast<std::size_t>(std::min<off_t>(length - at, sizeof zeros));
        if (!writeAt(fd, zeros, size, at))
            return false;
    }
    return length <= earlierLength || fdatasync(fd) == 0 || errno == EINVAL;
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : targetName(target), out(nullptr)
{
    arrangeForTheProcessEnd();
    struct stat info;
    if (stat(target.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            way = Way::Direct;
            if (file.open(target, std::ios::out | std::ios::trunc | std::ios::binary))
                out.rdbuf(&file);
            return;
        }
        int fd = openForWriting(target);
        if (fd < 0)
            return;
        bool attributes = hasAttributes(fd);
        close(fd);
        existed = true;
        device = info.st_dev;
        inode = info.st_ino;
        mode = info.st_mode & 07777;
        finalPath = followLinks(target);
        canonicalPath = fromTheRoot(finalPath);
        // A rename gives the file a new owner, group, link count, ACL and
        // attributes: another user's file, one of several names, or one
        // with an ACL or attributes of its own is written into.
        bool renameKeepsTheFile = info.st_nlink == 1 && info.st_uid == geteuid() && !attributes;
        if (!renameKeepsTheFile || !openTemporary(&info))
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
    if (openTemporary(nullptr))
        return;
    // The folder takes the new file but not the temporary's longer name.
    if (errno == ENAMETOOLONG)
        holdInMemory();
}

bool OutputFile::openTemporary(const struct stat* existing)
{
    SignalsHeld signalsHeld;
    std::string name;
    int fd = createBeside(finalPath, name);
    if (fd < 0)
        return false;
    // For an existing file the temporary must take its place unseen: the
    // same group, no attribute the file lacks (a default ACL of the
    // folder gives it one), and the file's permission bits before any text
    // is in it.
    struct stat info;
    bool takesItsPlace = !existing
                         || (fstat(fd, &info) == 0 && info.st_gid == existing->st_gid
                             && !hasAttributes(fd) && fchmod(fd, mode) == 0);
    close(fd);
    if (!takesItsPlace) {
        unlink(name.c_str());
        return false;
    }
    addPending(name);
    tempPath = name;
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
    release();
}

bool OutputFile::ok() const
{
    return out.rdbuf() != nullptr && out.good();
}

std::ostream& OutputFile::stream()
{
    return out;
}

bool OutputFile::reserve()
{
    if (reservedFd >= 0)
        return true;
    out.flush();
    if (way != Way::InPlace || !ok())
        return false;
    text = held.str();
    held.str(std::string());
    // A new file (one whose name leaves no room for a temporary) is made
    // here, and removed again should it not be completed.
    int fd = existed ? open(targetName.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)
                     : open(finalPath.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    struct stat info;
    if (fstat(fd, &info) != 0) {
        close(fd);
        if (!existed)
            unlink(finalPath.c_str());
        return false;
    }
    reservedFd = fd;
    createdHere = !existed;
    earlierLength = info.st_size;
    if (text.empty() || reserveUpTo(fd, earlierLength, static_cast<off_t>(text.size())))
        return true;
    release();
    return false;
}

bool OutputFile::release()
{
    if (reservedFd < 0)
        return true;
    bool asItWas = ftruncate(reservedFd, earlierLength) == 0;
    close(reservedFd);
    reservedFd = -1;
    if (createdHere)
        asItWas = unlink(finalPath.c_str()) == 0;
    return asItWas;
}

bool OutputFile::fillReserved()
{
    int fd = reservedFd;
    reservedFd = -1;
    bool written = writeAt(fd, text.data(), text.size(), 0)
                   && ftruncate(fd, static_cast<off_t>(text.size())) == 0;
    return close(fd) == 0 && written;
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
        if (!file.close() || !written || rename(tempPath.c_str(), finalPath.c_str()) != 0)
            return false;
        dropPending(tempPath);
        break;
    case Way::InPlace:
        if (!written || !reserve() || !fillReserved())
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
