/*
 * Runs code in a forked child and captures its output in temporary files instead of pipes, so the
 * child need not wait for a reader. startProgram() and runInChild() set up the files and fork;
 * collect() is their shared end, which waits, reads and closes. Between startProgram() and
 * finishProgram() a test can act and poll with hasEnded(). A started program must be finished just
 * once, since that reaps the process and closes its descriptors.
 */
#include "processes.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

std::string readAll(int fd)
{
    std::string text;
    char buffer[65536];
    // The child shares this descriptor's file offset, which stands after its last write; without
    // the rewind its output would be missed.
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
    // The file lives on through its open descriptors, so nothing stays behind in /tmp however the
    // test ends.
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
    // Text still buffered at the fork would exist in both processes, and the child's own flush
    // would put the parent's text into the captured output.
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
        // Skips the exit handlers and static destructors inherited from the test process, and
        // stdio's flush with them, hence the flushes above.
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
        // Reached only when execv failed: the message is in the captured standard error and the
        // status is 127, as in a shell.
        _exit(127);
    }
    close(inFd);
    return started;
}

bool hasEnded(const StartedProgram& started)
{
    siginfo_t info = {};
    // WNOWAIT leaves the ended child for collect(), which needs its status. While the child still
    // runs, waitid also returns 0 because of WNOHANG, so si_pid has to tell the two cases apart.
    return waitid(P_PID, static_cast<id_t>(started.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == started.pid;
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

bool eventually(const std::function<bool()>& holds)
{
    for (int i = 0; i < 600; ++i) {
        if (holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void expectFailureMessages(const Outcome& outcome, bool whole, const std::string& out,
                           const std::string& err, const std::string& what)
{
    EXPECT_EQ(outcome.status, 1) << what;
    EXPECT_EQ(whole ? outcome.out : outcome.out.substr(0, out.size()), out) << what;
    EXPECT_EQ(whole ? outcome.err : outcome.err.substr(0, err.size()), err) << what;
    // With whole false, an empty expectation compares "" with "" whatever was written, so these
    // two checks are what catches unexpected output.
    EXPECT_EQ(outcome.out.empty(), out.empty()) << what;
    EXPECT_EQ(outcome.err.empty(), err.empty()) << what;
}
