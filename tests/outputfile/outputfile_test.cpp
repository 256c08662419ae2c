#include "outputfile.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace {

class OutputFileTest : public ::testing::Test {
protected:
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override { removeTree(dir); }

    static mode_t modeOf(const std::string& path)
    {
        struct stat info;
        stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    std::string dir;
};

TEST_F(OutputFileTest, ANewFileAppearsOnlyWhenCommitted)
{
    const std::string target = dir + "/report.ps";
    mode_t mask = umask(022);
    {
        OutputFile file(target);
        ASSERT_TRUE(file.ok());
        file.stream() << "%!PS\n";
        EXPECT_FALSE(fileExists(target));
        EXPECT_TRUE(file.commit());
    }
    umask(mask);
    EXPECT_EQ(readFile(target), "%!PS\n");
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"report.ps"});
}

TEST_F(OutputFileTest, AnUncommittedFileLeavesTheEarlierOneUntouched)
{
    const std::string target = dir + "/report.ps";
    writeFile(target, "earlier");
    chmod(target.c_str(), 0640);
    {
        OutputFile file(target);
        file.stream() << "partial";
    }
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"report.ps"});
    {
        OutputFile file(target);
        file.stream() << "complete";
        EXPECT_TRUE(file.commit());
    }
    EXPECT_EQ(readFile(target), "complete");
    EXPECT_EQ(modeOf(target), 0640u);
}

TEST_F(OutputFileTest, ALinkKeepsPointingAtTheNewFile)
{
    mkdir((dir + "/real").c_str(), 0755);
    writeFile(dir + "/real/report.ps", "earlier");
    ASSERT_EQ(symlink("real/report.ps", (dir + "/link.ps").c_str()), 0);
    // A dangling link is written through too.
    ASSERT_EQ(symlink("real/new.ps", (dir + "/dangling.ps").c_str()), 0);
    for (const char* name : {"/link.ps", "/dangling.ps"}) {
        OutputFile file(dir + name);
        file.stream() << "new";
        EXPECT_TRUE(file.commit());
    }
    struct stat info;
    ASSERT_EQ(lstat((dir + "/link.ps").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readFile(dir + "/real/report.ps"), "new");
    EXPECT_EQ(readFile(dir + "/real/new.ps"), "new");
}

TEST_F(OutputFileTest, AFifoIsWrittenDirectly)
{
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t writer = fork();
    if (writer == 0) {
        OutputFile file(fifo);
        file.stream() << "through";
        _exit(file.commit() ? 0 : 3);
    }
    std::string received = readFile(fifo);
    int status = 0;
    waitpid(writer, &status, 0);
    EXPECT_EQ(received, "through");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"pipe"});
}

TEST_F(OutputFileTest, FailuresAreReported)
{
    OutputFile missingFolder(dir + "/no/such/folder/report.ps");
    EXPECT_FALSE(missingFolder.ok());
    EXPECT_FALSE(missingFolder.commit());

    OutputFile full("/dev/full");
    ASSERT_TRUE(full.ok());
    full.stream() << std::string(100000, 'x');
    EXPECT_FALSE(full.commit());

    OutputFile devnull("/dev/null");
    devnull.stream() << "gone";
    EXPECT_TRUE(devnull.commit());
}

TEST_F(OutputFileTest, AnEarlyExitRemovesTheTemporary)
{
    const std::string target = dir + "/report.ps";
    writeFile(target, "earlier");
    Outcome outcome = runInChild([&] {
        static OutputFile* file = new OutputFile(target);
        file->stream() << "partial";
        std::exit(1);
    });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(readFile(target), "earlier");
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"report.ps"});
}

}  // namespace
