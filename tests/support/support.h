// Helpers the tests share: running code or programs in a child process with
// their output captured, setting up data on the test server, and rendering
// PostScript with Ghostscript.
#ifndef TEST_SUPPORT_H
#define TEST_SUPPORT_H

#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

// What a child process left behind.
struct Outcome {
    int status = -1;        // exit status, or -1 when it did not exit
    int signal = 0;         // the signal that ended it, or 0
    std::string out, err;   // everything it wrote to standard output and error
};

// Runs body in a forked child; a body that returns counts as exit status 0.
Outcome runInChild(const std::function<void()>& body);

// Runs a program of the suite (found in the build's bin folder by name, or a
// path) with the given arguments and standard input.
Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input = "");

// A program started by startProgram and not yet waited for.
struct StartedProgram {
    int pid = -1;
    int outFd = -1, errFd = -1;
};

// Starts a program as runProgram does, without waiting for it; the child
// takes the environment as it is at the call.
StartedProgram startProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input = "");

// True once a started program has ended; it still awaits finishProgram.
bool hasEnded(const StartedProgram& started);

// Waits for a started program and collects what it left behind.
Outcome finishProgram(const StartedProgram& started);

// The build's folder of programs.
std::string binDir();

// The source tree's root.
std::string sourceDir();

// Expects a run that failed with status 1 and wrote out and err to its two
// streams: exactly, or with whole false, beginning so (an empty expectation
// always means the stream stayed empty).
void expectFailureMessages(const Outcome& outcome, bool whole, const std::string& out,
                           const std::string& err, const std::string& what);

// Runs SQL statements through the server's own client, as root over the
// test server's socket; a failure fails the calling test with the client's
// message. Returns what the client printed (tab-separated, no headers).
std::string sql(const std::string& database, const std::string& statements);

// The password of root@127.0.0.1 on the test server.
std::string testPassword();

// Drops and recreates the two databases, loading the planning tables.
void resetDatabases();

// A fresh temporary directory, removed by removeTree.
std::string makeTempDir();
void removeTree(const std::string& path);

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& text);
bool fileExists(const std::string& path);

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

// Ghostscript's verdict on a PostScript file.
struct Rendering {
    int status = -1;      // gs exit status
    int pages = 0;        // pages it showed
    std::string messages; // what it printed (errors included)
};
Rendering renderPostScript(const std::string& path);

// The text a PostScript file shows, as Ghostscript's text device lays it
// out (one line per text line of the page, pages one after another).
std::string postScriptText(const std::string& path);

// Fails the calling test unless Ghostscript shows the file as the given
// number of pages without an error.
void expectCleanRendering(const std::string& path, int pages);

// The lines of text, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

// The lines between "/NAME\n[\n" and "] def" of a graph document, or
// "missing".
std::string dataArray(const std::string& doc, const std::string& name);

// The names in a folder, hidden ones included, sorted byte by byte.
std::vector<std::string> entriesOf(const std::string& dir);

// The same names, one per line.
std::string filesIn(const std::string& dir);

// The pieces of the report frame that every document shares, as the report
// format writes them out, each line ending in a line feed.
extern const std::string frameHeader;        // six comment lines, the dictionary, inch, cm, a rule
extern const std::string pageSetupLine;      // the landscape page of 11 by 8.5 inches
extern const std::string drawTableComments;  // the two comment lines before drawTable
extern const std::string tableColumnComment; // the comment line before tableColumn
extern const std::string closingLines;       // newpath, end, showpage, %%EOF
// The lines both graph documents define alike between their cell and
// label constants: BUFFER, BORDERX, BORDERY, GRIDX, GRIDY and GS.
extern const std::string graphPlacementLines;

// One step of the outline a document's lines must follow.
struct OutlineStep {
    enum Kind { Exact, Comments, Procedure } kind = Exact;
    std::string text;  // the whole line, or the procedure's name
    int count = 1;     // comment lines, for Comments
};
// Each line of text, exactly.
std::vector<OutlineStep> exactLines(const std::string& text);
// count lines that begin with "%".
OutlineStep commentLines(int count);
// The definition of a procedure: a line "/name {" up to the next line
// "} def", or one line that begins "/name {" and ends "} def".
OutlineStep procedure(const std::string& name);
// An outline made of steps and lists of steps, in order.
std::vector<OutlineStep> outline(std::initializer_list<std::vector<OutlineStep>> parts);

// Expects the lines from line number from on to follow the outline; fails
// the calling test at the first line that departs from it. Returns the
// number of the first line after the outline.
size_t expectOutline(const std::vector<std::string>& lines, size_t from,
                     const std::vector<OutlineStep>& steps);

// The lines of the named procedure's definition (see procedure()), or
// none when the lines hold no such definition.
std::vector<std::string> procedureLines(const std::vector<std::string>& lines,
                                        const std::string& name);

// What a writer of document text puts into a stream, as one string.
template <typename Writer>
std::string written(Writer write)
{
    std::ostringstream out;
    write(out);
    return out.str();
}

#endif
