// Running code or a program in a child process with its output captured.
#ifndef TEST_PROCESSES_H
#define TEST_PROCESSES_H

#include <functional>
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

// True once holds() does, tried every 50 ms for up to 30 seconds.
bool eventually(const std::function<bool()>& holds);

// The build's folder of programs.
std::string binDir();

// The source tree's root.
std::string sourceDir();

// Expects a run that failed with status 1 and wrote out and err to its two
// streams: exactly, or with whole false, beginning so (an empty expectation
// always means the stream stayed empty).
void expectFailureMessages(const Outcome& outcome, bool whole, const std::string& out,
                           const std::string& err, const std::string& what);

#endif
