#include "failure.h"
#include "outputfile.h"
#include "outputfile_folder.h"
#include "support.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

class TemporariesTest : public OutputFileFolder {
protected:
    // In a child: target holds "earlier", part of a new document for it is
    // written, then end runs.
    static Outcome partOfADocumentThen(const std::string& target, void (*end)())
    {
        writeFile(target, "earlier");
        return runInChild([&] {
            static OutputFile* file = new OutputFile(target);
            file->stream() << "partial";
            end();
        });
    }
};

TEST_F(TemporariesTest, AnEarlyExitRemovesTheTemporary)
{
    const std::string target = dir + "/report.ps";
    Outcome outcome = partOfADocumentThen(target, [] { std::exit(1); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"report.ps"});
}

// The suite's one way to fail: the message as one line on standard output
// (or standard error where asked), status 1, and the exit-time clean-up
// still run.
TEST_F(TemporariesTest, AFailedRunGivesItsMessageAndRemovesTheTemporary)
{
    const std::string target = dir + "/report.ps";
    Outcome outcome = partOfADocumentThen(target, [] { failRun("No field \"x\""); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "No field \"x\"\n");
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"report.ps"});

    outcome = runInChild([] { failRun("Failed to connect", std::cerr); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "Failed to connect\n");
}

// Each of these signals removes the temporary and still ends the process,
// so its caller sees the signal. (Once connected, the programs ignore
// SIGPIPE as the client library sets it: a closed pipe is then a failure
// to write, reported as such.)
TEST_F(TemporariesTest, ASignalRemovesTheTemporaryAndStillEndsTheProcess)
{
    const std::string target = dir + "/report.ps";
    writeFile(target, "earlier");
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE}) {
        Outcome outcome = runInChild([&] {
            const struct rlimit noCore = {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT would leave one
            static OutputFile* file = new OutputFile(target);
            file->stream() << "partial";
            file->stream().flush();
            if (entriesOf(dir).size() != 2)
                _exit(3);  // no temporary to remove
            raise(signal);
            _exit(4);
        });
        EXPECT_EQ(outcome.signal, signal) << strsignal(signal) << ", status " << outcome.status;
        EXPECT_EQ(readFile(target), "earlier");
        EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"report.ps"}) << strsignal(signal);
    }
}

}  // namespace
