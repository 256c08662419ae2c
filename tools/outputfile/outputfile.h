// An output document that reaches its file only once the run has succeeded.
// It is refused at once wherever a plain truncating open by this user would
// be refused, and until commit() nothing reaches the target's name, so a
// failed run leaves an earlier file as it was. At commit the document either
// replaces the file by a rename from a temporary beside it, where that
// changes nothing a user sees (a new file, or the user's own file of one
// link, of the group a new file there gets, with no ACL or other extended
// attribute), or is written into the existing file, which keeps its owner,
// group, links, permission bits, ACL and attributes. A new file gets what a
// plain open with mode 0666 gives: the umask, or the folder's default ACL.
// Before the first byte of a file written into changes, the space for the
// whole document is reserved, so that a full disk, a quota or the file
// size limit leaves it as it was. Temporaries are removed however the
// process ends short of that: by exit, or by SIGINT, SIGTERM, SIGHUP,
// SIGQUIT or SIGPIPE, which then still end it. SIGXFSZ is ignored, so that
// the size limit is a failure to write like any other.
#ifndef OUTPUTFILE_H
#define OUTPUTFILE_H

#include <sys/stat.h>
#include <sys/types.h>

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

class OutputFile {
public:
    // Checks that target can be written and opens where the text goes: a
    // temporary beside the file (through symbolic links, beside the file
    // they lead to), or memory where a rename would change the file or no
    // temporary can be made there. A target that exists and is not a
    // regular file (a terminal, a FIFO, /dev/stdout) is written directly.
    explicit OutputFile(const std::string& target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without commit, removes the temporary; the target stays as it was.
    ~OutputFile();

    bool ok() const;             // may be written, and no write has failed so far
    std::ostream& stream();      // where the text goes
    bool commit();               // puts the whole text in place; false on any failure
    const std::string& target() const;  // the name the file was asked for
    // Whether this and other would end up in one file: the same path once
    // links are followed, or one existing file under two names. Targets
    // written directly are never counted as one.
    bool sameFileAs(const OutputFile& other) const;

private:
    enum class Way { Refused, Direct, Rename, InPlace };
    friend void commitBothOrFail(OutputFile& first, OutputFile& second);

    // existing: the file the temporary is to replace, or none for a new one.
    bool openTemporary(const struct stat* existing);
    void holdInMemory();
    // InPlace: opens the file and makes room in it for the whole text, the
    // file's text unchanged; on failure the file is as it was.
    bool reserve();
    // Undoes a reservation that was not filled; whether the file is as it was.
    bool release();
    bool fillReserved();  // writes the reserved file's text and closes it

    std::string targetName;
    std::string finalPath;      // the file itself, where a temporary is renamed to
    std::string canonicalPath;  // finalPath from the root, for telling two targets apart
    std::string tempPath;       // Rename: the temporary beside finalPath
    Way way = Way::Refused;
    mode_t mode = 0;            // an existing file's permission bits
    bool existed = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::filebuf file;          // Direct: the target; Rename: the temporary
    std::stringbuf held;        // InPlace: the whole text until commit
    std::string text;           // InPlace, once reserved: the text to write
    int reservedFd = -1;        // InPlace: the file, between reserve and fill
    off_t earlierLength = 0;    // InPlace: the file's length before
    bool createdHere = false;   // InPlace: the file did not exist before reserve
    std::ostream out;
    bool committed = false;
};

// The checks every program makes on its output files: a failure ends the run
// with one message naming the file and exit status 1.
[[noreturn]] void failWriting(const OutputFile& file);
void requireWritten(OutputFile& file);  // flushes; fails unless all reached the file
void commitOrFail(OutputFile& file);    // fails unless the file was put in place

#endif
