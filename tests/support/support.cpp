#include "support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string readAll(int fd)
{
    // The child shares this descriptor's file offset, which its writes have moved to the end, so
    // reading must first go back to the start.
    std::string text;
    char buffer[65536];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

// Output goes to a file and not a pipe, so a child that writes a lot never blocks on a full pipe
// while the parent is still waiting for it to end.
int tempFile()
{
    char name[] = "/tmp/suite-out.XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) {
        perror("mkstemp");
        std::abort();
    }
    // With the name gone at once, the kernel frees the file when the last descriptor closes, even
    // if a test aborts.
    unlink(name);
    return fd;
}

Outcome collect(pid_t pid, int outFd, int errFd)
{
    Outcome outcome;
    int wstatus = 0;
    // A signal arriving in the parent can interrupt the wait, which then has to be repeated. Only
    // after the child has ended are its output files complete.
    while (waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(wstatus))
        outcome.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus))
        outcome.signal = WTERMSIG(wstatus);
    outcome.out = readAll(outFd);
    outcome.err = readAll(errFd);
    close(outFd);
    close(errFd);
    return outcome;
}

}  // namespace

Outcome runInChild(const std::function<void()>& body)
{
    // Text still buffered at the fork would be copied into the child and flushed there, turning up
    // in the captured output as if body had written it.
    std::cout.flush();
    std::cerr.flush();
    fflush(nullptr);
    int outFd = tempFile(), errFd = tempFile();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        body();
        std::cout.flush();
        std::cerr.flush();
        fflush(nullptr);
        // Skips exit handlers and static destructors, which belong to the parent test process.
        // _exit does not flush stdio either, hence the explicit flushes above.
        _exit(0);
    }
    return collect(pid, outFd, errFd);
}

std::string binDir()
{
    return SUITE_BIN_DIR;
}

std::string sourceDir()
{
    return SUITE_SOURCE_DIR;
}

StartedProgram startProgram(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input)
{
    // execv does no PATH search, so a bare name is resolved here: "tool" becomes binDir() +
    // "/tool", while "/usr/bin/gs" contains a slash and stays as it is.
    std::string path = program.find('/') == std::string::npos ? binDir() + "/" + program : program;
    int inFd = tempFile();
    if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        std::abort();
    // The child inherits the offset along with the descriptor; without the rewind it would start
    // at the end of the input and read nothing.
    lseek(inFd, 0, SEEK_SET);
    StartedProgram started;
    started.outFd = tempFile();
    started.errFd = tempFile();
    // The pointers refer to path and the caller's strings, which outlive the execv call. The casts
    // only satisfy its signature, and the list must end in a null pointer.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    fflush(nullptr);
    started.pid = fork();
    if (started.pid == 0) {
        dup2(inFd, 0);
        dup2(started.outFd, 1);
        dup2(started.errFd, 2);
        execv(path.c_str(), argv.data());
        // Reached only if execv failed. The message goes to the captured standard error, and the
        // caller sees status 127, the shell's convention for a command not found.
        perror(path.c_str());
        _exit(127);
    }
    close(inFd);
    return started;
}

bool hasEnded(const StartedProgram& started)
{
    // With WNOHANG, waitid also returns 0 when the child is still running, so the zeroed si_pid is
    // what tells the two cases apart. WNOWAIT leaves the child unreaped, so that collect can still
    // fetch its status.
    siginfo_t info = {};
    return waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == started.pid;
}

// Call this once per started program, since collect reaps the child and closes both descriptors.
Outcome finishProgram(const StartedProgram& started)
{
    return collect(started.pid, started.outFd, started.errFd);
}

Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::string& input)
{
    return finishProgram(startProgram(program, args, input));
}

std::string testPassword()
{
    const char* password = std::getenv("SUITE_DB_PASSWORD");
    return password ? password : "";
}

std::string sql(const std::string& database, const std::string& statements)
{
    const char* socket = std::getenv("SUITE_DB_SOCKET");
    if (!socket) {
        ADD_FAILURE() << "no test server: run the test through with-mariadb";
        return "";
    }
    // The client accepts --no-defaults only as its first option. The statements travel over
    // standard input, and --raw keeps it from escaping special characters in the results.
    Outcome outcome = runProgram("/usr/bin/mariadb",
                                 {"--no-defaults", "--socket=" + std::string(socket), "-uroot",
                                  "--batch", "--skip-column-names", "--raw", database},
                                 statements);
    if (outcome.status != 0)
        ADD_FAILURE() << "SQL failed: " << outcome.err << "\nin:\n" << statements;
    return outcome.out;
}

void resetDatabases()
{
    // Connects to the mysql system database because vesk_data may not exist yet. The schema needs
    // a second connection, made once vesk_data has been created.
    sql("mysql",
        "DROP DATABASE IF EXISTS vesk_data; DROP DATABASE IF EXISTS vesk_output;"
        "CREATE DATABASE vesk_data; CREATE DATABASE vesk_output;");
    sql("vesk_data", readFile(sourceDir() + "/schema/planning.sql"));
}

std::string makeTempDir()
{
    // mkdtemp overwrites the X characters in place, so this has to be a writable array. The prefix
    // must match the one removeTree checks.
    char name[] = "/tmp/suite-test.XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    return name;
}

void removeTree(const std::string& path)
{
    // Paths without the makeTempDir prefix are ignored, which keeps a wrong or empty argument from
    // reaching rm -rf.
    if (path.rfind("/tmp/suite-test.", 0) == 0)
        runProgram("/bin/rm", {"-rf", path});
}

std::string readFile(const std::string& path)
{
    // A file that cannot be opened reads as an empty string.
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

ScratchMount::ScratchMount(const std::string& path, const std::string& type,
                           const std::string& options)
    : at(path)
{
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
    if (mounted)
        umount2(at.c_str(), MNT_DETACH);
}

void ScratchMount::fill() const
{
    int fd = open((at + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    static const char block[4096] = {};
    while (fd >= 0 && write(fd, block, sizeof block) > 0) {
    }
    close(fd);
}

void ScratchMount::free() const
{
    unlink((at + "/filler").c_str());
}

Rendering renderPostScript(const std::string& path)
{
    Outcome outcome = runProgram("/usr/bin/gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                                 "-sDEVICE=bbox", path});
    Rendering rendering;
    rendering.status = outcome.status;
    rendering.messages = outcome.out + outcome.err;
    // The bbox device reports each page on standard error with a %%BoundingBox: line and a
    // %%HiResBoundingBox: line; only the first form matches the prefix, so a page counts once.
    std::istringstream lines(outcome.err);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("%%BoundingBox:", 0) == 0)
            ++rendering.pages;
    return rendering;
}

std::string postScriptText(const std::string& path)
{
    return runProgram("/usr/bin/gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                      "-sDEVICE=txtwrite", "-sOutputFile=-", path})
        .out;
}

void expectCleanRendering(const std::string& path, int pages)
{
    Rendering rendering = renderPostScript(path);
    EXPECT_EQ(rendering.status, 0) << path << ":\n" << rendering.messages;
    EXPECT_EQ(rendering.pages, pages) << path << ":\n" << rendering.messages;
    EXPECT_EQ(rendering.messages.find("Error"), std::string::npos)
        << path << ":\n" << rendering.messages;
}

// A final line feed adds no empty line: "a\nb\n" and "a\nb" both give two lines, and empty text
// gives none.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string dataArray(const std::string& doc, const std::string& name)
{
    size_t start = doc.find("/" + name + "\n[\n");
    if (start == std::string::npos)
        return "missing";
    // Skips the slash, the name, the line feed, the bracket and its line feed: for the name "AB"
    // that is 2 + 4 = 6 characters.
    start += name.size() + 4;
    return doc.substr(start, doc.find("] def\n", start) - start);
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
    // readdir promises no order, so sorting is what makes listings comparable.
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

void expectFailureMessages(const Outcome& outcome, bool whole, const std::string& out,
                           const std::string& err, const std::string& what)
{
    EXPECT_EQ(outcome.status, 1) << what;
    EXPECT_EQ(whole ? outcome.out : outcome.out.substr(0, out.size()), out) << what;
    EXPECT_EQ(whole ? outcome.err : outcome.err.substr(0, err.size()), err) << what;
    // An empty expected prefix matches everything in the comparisons above, so emptiness is
    // compared separately.
    EXPECT_EQ(outcome.out.empty(), out.empty()) << what;
    EXPECT_EQ(outcome.err.empty(), err.empty()) << what;
}

// This string is built at run time, so namespace-scope initialisers in other source files must not
// rely on it; test bodies run after it is ready.
const std::string frameHeader =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: 0 0 595 842\n"
    "%%Title: increment.ps\n"
    "%%Creator: Wendrake\n"
    "%%CreationDate: Wed Aug 11 15:54:27 2004\n"
    "%%EndComments\n"
    "64 dict begin\n"
    "/inch {72 mul} def\n"
    "/cm {28.34 mul} def\n" +
    std::string(80, '%') + "\n";
const std::string pageSetupLine = "<< /PageSize [11 inch 8.5 inch] >> setpagedevice\n";
const std::string drawTableComments =
    "% x y rows columns cellwidth header? title drawTable\n"
    "% Draws the outline of a table at the specified (x,y) with rows and columns, adding one "
    "extra row for column headers, and centering a title.\n";
const std::string tableColumnComment = "% x y header? title columndata tableColumn\n";
const std::string closingLines = "newpath\nend\nshowpage\n%%EOF\n";
const std::string graphPlacementLines =
    "/BUFFER 0.75 inch def\n"
    "/BORDERX 5.5 inch NUMTICKS TICKWIDTH mul 2 div sub BUFFER sub def\n"
    "/BORDERY 4.25 inch TENHEIGHT 5 mul sub BUFFER sub def\n"
    "/GRIDX BORDERX BUFFER add def\n"
    "/GRIDY BORDERY BUFFER add def\n"
    "/GS 3 def % standard dimension of the glyphs in points.\n";

std::vector<OutlineStep> exactLines(const std::string& text)
{
    std::vector<OutlineStep> steps;
    for (const std::string& line : linesOf(text))
        steps.push_back({OutlineStep::Exact, line, 1});
    return steps;
}

OutlineStep commentLines(int count)
{
    return {OutlineStep::Comments, "", count};
}

OutlineStep procedure(const std::string& name)
{
    return {OutlineStep::Procedure, name, 1};
}

// A braced list of single steps converts to a vector, which lets calls mix {commentLines(2),
// procedure("x")} with the result of exactLines.
std::vector<OutlineStep> outline(std::initializer_list<std::vector<OutlineStep>> parts)
{
    std::vector<OutlineStep> steps;
    for (const std::vector<OutlineStep>& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

namespace {

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The number of lines of the definition of name that starts at line at, or
// 0 when none starts there.
size_t definitionAt(const std::vector<std::string>& lines, size_t at, const std::string& name)
{
    if (at >= lines.size())
        return 0;
    const std::string opening = "/" + name + " {";
    if (lines[at] == opening) {
        // The first line that is exactly "} def" closes the definition, so indented inner ones are
        // passed over. An opening at index 10 closed at index 14 gives 14 - 10 + 1 = 5 lines.
        for (size_t end = at + 1; end < lines.size(); ++end)
            if (lines[end] == "} def")
                return end - at + 1;
        return 0;
    }
    if (lines[at].rfind(opening + " ", 0) == 0 && endsWith(lines[at], " } def"))
        return 1;
    return 0;
}

}  // namespace

size_t expectOutline(const std::vector<std::string>& lines, size_t from,
                     const std::vector<OutlineStep>& steps)
{
    size_t at = from;
    for (const OutlineStep& step : steps) {
        // Taken before the step runs, and guarded because earlier steps may have used up the
        // lines.
        std::string seen = at < lines.size() ? "\"" + lines[at] + "\"" : "the end of the text";
        switch (step.kind) {
        case OutlineStep::Exact:
            if (at >= lines.size() || lines[at] != step.text) {
                ADD_FAILURE() << "line " << at + 1 << ": expected \"" << step.text << "\", found "
                              << seen;
                return at;
            }
            ++at;
            break;
        case OutlineStep::Comments:
            // The index moves with each comment line, so on a mismatch it already points at the
            // offending line, which is both reported and returned.
            for (int n = 0; n < step.count; ++n, ++at)
                if (at >= lines.size() || lines[at].rfind("%", 0) != 0) {
                    ADD_FAILURE() << "line " << at + 1 << ": expected comment line " << n + 1
                                  << " of " << step.count << ", found "
                                  << (at < lines.size() ? "\"" + lines[at] + "\"" : "the end");
                    return at;
                }
            break;
        case OutlineStep::Procedure:
            // A length of 0 means no definition starts here and selects the else branch; otherwise
            // the whole definition is skipped at once.
            if (size_t length = definitionAt(lines, at, step.text)) {
                at += length;
            } else {
                ADD_FAILURE() << "line " << at + 1 << ": expected the definition of "
                              << step.text << ", found " << seen;
                return at;
            }
            break;
        }
    }
    return at;
}

std::vector<std::string> procedureLines(const std::vector<std::string>& lines,
                                        const std::string& name)
{
    // Tries each line as a possible start, so the first complete definition wins.
    for (size_t at = 0; at < lines.size(); ++at)
        if (size_t length = definitionAt(lines, at, name))
            return std::vector<std::string>(lines.begin() + at, lines.begin() + at + length);
    return {};
}
