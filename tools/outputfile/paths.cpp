/*
 * Splits paths as plain text and asks the system about symbolic links, so that a temporary can go
 * beside the real file and two targets can be compared.
 */
#include "paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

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
        // A relative destination counts from the link's own folder: "/a/x" leading to "b" becomes
        // "/a/b".
        path = destination[0] == '/' ? destination : folderOf(path) + "/" + destination;
    }
    return path;
}

std::string fromTheRoot(const std::string& path)
{
    char folder[PATH_MAX];
    // Only the folder is resolved, since realpath fails on a file that does not exist yet.
    if (!realpath(folderOf(path).c_str(), folder))
        return path;
    return std::string(folder) + "/" + baseOf(path);
}
