// An output document that appears under its name only when it is complete.
// The text is written beside the target under a temporary name and renamed
// into place by commit(), so a failed run leaves an earlier file untouched
// and never a partial document under the target's name.
#ifndef OUTPUTFILE_H
#define OUTPUTFILE_H

#include <sys/types.h>

#include <fstream>
#include <string>

class OutputFile {
public:
    // Opens the temporary beside target (through a symbolic link, beside the
    // file it points to). A target that exists and is not a regular file
    // (a terminal, a FIFO, /dev/stdout), or one whose folder takes no
    // temporary file, is written directly.
    explicit OutputFile(const std::string& target);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // Without commit, removes the temporary; the target stays as it was.
    ~OutputFile();

    bool ok() const;             // open, and no write has failed so far
    std::ostream& stream();      // where the text goes
    bool commit();               // flush, close and put in place; false on any failure
    const std::string& target() const;  // the name the file was asked for

private:
    friend void commitBothOrFail(OutputFile& first, OutputFile& second);

    std::string targetName;
    std::string finalPath;  // where the temporary is renamed to
    std::string tempPath;   // empty when writing the target directly
    mode_t mode = 0;        // permission bits the finished file gets
    std::ofstream out;
    bool committed = false;
};

// The checks every program makes on its output files: a failure ends the run
// with one message naming the file and exit status 1.
[[noreturn]] void failWriting(const OutputFile& file);
void requireWritten(OutputFile& file);  // flushes; fails unless all reached the file
void commitOrFail(OutputFile& file);    // fails unless the file was put in place
// Puts first and then second in place; should second fail, first's target
// gets back what it held before (nothing, if it did not exist), so that a
// failure leaves both targets as they were.
void commitBothOrFail(OutputFile& first, OutputFile& second);

#endif
