#include "support.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace {

std::string readAll(int fd)
{
    std::string text;
    char buffer[65536];
    lseek(fd, 0, SEEK_SET);
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<size_t>(n));
    return text;
}

int tempFile()
{
    char name[] = "/tmp/suite-out.XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) {
        perror("mkstemp");
        std::abort();
    }
    unlink(name);
    return fd;
}

Outcome collect(pid_t pid, int outFd, int errFd)
{
    Outcome outcome;
    int wstatus = 0;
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
    std::string path = program.find('/') == std::string::npos ? binDir() + "/" + program : program;
    int inFd = tempFile();
    if (write(inFd, input.data(), input.size()) != static_cast<ssize_t>(input.size()))
        std::abort();
    lseek(inFd, 0, SEEK_SET);
    StartedProgram started;
    started.outFd = tempFile();
    started.errFd = tempFile();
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
        perror(path.c_str());
        _exit(127);
    }
    close(inFd);
    return started;
}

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
    sql("mysql",
        "DROP DATABASE IF EXISTS vesk_data; DROP DATABASE IF EXISTS vesk_output;"
        "CREATE DATABASE vesk_data; CREATE DATABASE vesk_output;");
    sql("vesk_data", readFile(sourceDir() + "/schema/planning.sql"));
}

std::string makeTempDir()
{
    char name[] = "/tmp/suite-test.XXXXXX";
    if (!mkdtemp(name))
        std::abort();
    return name;
}

void removeTree(const std::string& path)
{
    if (path.rfind("/tmp/suite-test.", 0) == 0)
        runProgram("/bin/rm", {"-rf", path});
}

std::string readFile(const std::string& path)
{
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

Rendering renderPostScript(const std::string& path)
{
    Outcome outcome = runProgram("/usr/bin/gs", {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE",
                                                 "-sDEVICE=bbox", path});
    Rendering rendering;
    rendering.status = outcome.status;
    rendering.messages = outcome.out + outcome.err;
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

void expectFailureMessages(const Outcome& outcome, bool whole, const std::string& out,
                           const std::string& err, const std::string& what)
{
    EXPECT_EQ(outcome.status, 1) << what;
    EXPECT_EQ(whole ? outcome.out : outcome.out.substr(0, out.size()), out) << what;
    EXPECT_EQ(whole ? outcome.err : outcome.err.substr(0, err.size()), err) << what;
    EXPECT_EQ(outcome.out.empty(), out.empty()) << what;
    EXPECT_EQ(outcome.err.empty(), err.empty()) << what;
}
