// Files and folders for the tests: temporary folders, reading and writing
// files, listings and snapshots of a folder, and a scratch file system.
#ifndef TEST_FILES_H
#define TEST_FILES_H

#include <string>
#include <vector>

// A fresh temporary directory, removed by removeTree.
std::string makeTempDir();
void removeTree(const std::string& path);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);

// The lines of text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// The names in a folder, hidden ones included, sorted byte by byte.
std::vector<std::string> entriesOf(const std::string& dir);

// The same names, one per line.
std::string filesIn(const std::string& dir);

// An entry's extended attributes (its ACL among them), names and values,
// without following a link.
std::string attributesOf(const std::string& path);

// Everything under a folder that a run may change, one line per entry:
// name, type and mode, owner, group, links, inode, attributes, a link's
// text and, with contents, a file's content.
std::string snapshot(const std::string& dir, bool contents = true,
                     const std::string& prefix = "");

// A file system of the given type and mount options at path (made if
// missing) for the object's life, where the test may mount one (as root,
// where the system lets it); why says what stopped it. The test process
// first takes a mount namespace of its own, so that the mount also goes
// should the process end in the middle of a test.
class ScratchMount {
public:
    ScratchMount(const std::string& path, const std::string& type, const std::string& options);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    // Takes every free block with the file "filler", or gives them back.
    void fill() const;
    void free() const;

    bool mounted = false;
    std::string why;

private:
    std::string at;
};

#endif
