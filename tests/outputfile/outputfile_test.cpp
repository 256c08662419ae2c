/*
 * Tests that OutputFile puts a document in place whole or not at all. Text goes to stream(), ok()
 * tells whether the target could be opened, and a regular target changes only when commit()
 * succeeds; an object destroyed before that leaves the earlier file and no temporary. The tests
 * run this order over new and existing files, links, long names, devices and a FIFO, and compare
 * the folder's entries afterwards. Cases that end the process or lower its limits run in a child.
 */
#include "outputfile.h"
#include "outputfile_folder.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

class OutputFileTest : public OutputFileFolder {
protected:
    // Follows links and keeps only the permission bits, so that the result compares directly with
    // an octal mode.
    static mode_t modeOf(const std::string& path)
    {
        struct stat info;
        stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    // In a child under a 1,000-byte file size limit: a 5,000-byte
    // document for target, committed or failed as the programs do.
    static Outcome overTheSizeLimit(const std::string& target)
    {
        // The limit stays with the process that sets it, and commitOrFail ends that process on
        // failure, so neither may happen in the test program itself.
        return runInChild([&] {
            const struct rlimit limit = {1000, 1000};
            setrlimit(RLIMIT_FSIZE, &limit);
            OutputFile file(target);
            file.stream() << std::string(5000, 'x');
            commitOrFail(file);
        });
    }
};

TEST_F(OutputFileTest, ANewFileAppearsOnlyWhenCommitted)
{
    const std::string target = dir + "/report.ps";
    // With this mask a new file's usual 0666 becomes the 0644 expected below. The mask belongs to
    // the whole process, so it is put back afterwards.
    mode_t mask = umask(022);
    {
        // The inner block destroys the object before the folder is listed, so a leftover temporary
        // would show.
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
    // Differs from the 0644 a new file would get under the usual mask, so the last check shows
    // that the mode is carried over.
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
    // A relative link is resolved from the folder that holds it, not from the working directory.
    ASSERT_EQ(symlink("real/report.ps", (dir + "/link.ps").c_str()), 0);
    // A dangling link is written through too.
    ASSERT_EQ(symlink("real/new.ps", (dir + "/dangling.ps").c_str()), 0);
    for (const char* name : {"/link.ps", "/dangling.ps"}) {
        OutputFile file(dir + name);
        file.stream() << "new";
        EXPECT_TRUE(file.commit());
    }
    struct stat info;
    // lstat looks at the link itself: a commit that renamed a file over it would have left a
    // regular file here.
    ASSERT_EQ(lstat((dir + "/link.ps").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(readFile(dir + "/real/report.ps"), "new");
    EXPECT_EQ(readFile(dir + "/real/new.ps"), "new");
}

TEST_F(OutputFileTest, AFifoIsWrittenDirectly)
{
    const std::string fifo = dir + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO normally blocks until its other end is opened too, so writer and reader need
    // separate processes.
    pid_t writer = fork();
    if (writer == 0) {
        OutputFile file(fifo);
        file.stream() << "through";
        // _exit keeps the child from running on into the test framework's own exit work; status 3
        // stands for a failed commit.
        _exit(file.commit() ? 0 : 3);
    }
    // Read before waiting: the child cannot finish until someone opens the reading end, so the
    // other order would hang.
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
    // The device opens normally and refuses the data only when written to, so commit has to report
    // the error.
    ASSERT_TRUE(full.ok());
    full.stream() << std::string(100000, 'x');
    EXPECT_FALSE(full.commit());

    OutputFile devnull("/dev/null");
    devnull.stream() << "gone";
    EXPECT_TRUE(devnull.commit());
}

TEST_F(OutputFileTest, TellsWhenTwoTargetsAreOneFile)
{
    writeFile(dir + "/a", "a");
    ASSERT_EQ(link((dir + "/a").c_str(), (dir + "/hard").c_str()), 0);
    ASSERT_EQ(symlink("a", (dir + "/soft").c_str()), 0);
    // Made while sub does not exist yet, which symlink allows; once sub is there the link leads to
    // dir/new, a file that is never created.
    ASSERT_EQ(symlink("sub/../new", (dir + "/dangling").c_str()), 0);
    mkdir((dir + "/sub").c_str(), 0755);
    writeFile(dir + "/b", "b");
    struct Pair {
        std::string first, second;
        bool one;
    } pairs[] = {
        {"/a", "/a", true},          {"/a", "/./a", true},       {"/a", "/sub/../a", true},
        {"/a", "/hard", true},       {"/soft", "/a", true},      {"/new", "/new", true},
        {"/new", "/dangling", true}, {"/a", "/b", false},        {"/new", "/other", false},
    };
    for (const Pair& pair : pairs) {
        // Neither file is committed, so /new stays missing for the later pairs and has to be
        // recognised by where its path leads.
        OutputFile first(dir + pair.first), second(dir + pair.second);
        ASSERT_TRUE(first.ok() && second.ok()) << pair.first << " " << pair.second;
        EXPECT_EQ(first.sameFileAs(second), pair.one) << pair.first << " " << pair.second;
    }
    // Devices are written as the run goes, and never counted as one file.
    OutputFile first("/dev/null"), second("/dev/null");
    EXPECT_FALSE(first.sameFileAs(second));
}

// Where no temporary fits beside the file, the text waits in memory and
// reaches the file only at commit.
TEST_F(OutputFileTest, ALongNameGetsTheTextOnlyAtCommit)
{
    // With the common limit of 255 bytes for a name, 248 leaves only 7 for a temporary's
    // additions; the 256 used below is over the limit by itself.
    const std::string existing = dir + "/" + std::string(248, 'e');
    const std::string fresh = dir + "/" + std::string(248, 'f');
    writeFile(existing, "earlier");
    struct stat before;
    ASSERT_EQ(stat(existing.c_str(), &before), 0);
    for (const std::string& target : {existing, fresh}) {
        OutputFile file(target);
        ASSERT_TRUE(file.ok());
        file.stream() << "complete";
        requireWritten(file);
        EXPECT_EQ(readFile(target), target == existing ? "earlier" : "");
        // readFile gives an empty string for a missing file as well, so only this check shows that
        // the fresh target has not been created.
        EXPECT_EQ(fileExists(target), target == existing);
        EXPECT_TRUE(file.commit());
        EXPECT_EQ(readFile(target), "complete");
    }
    struct stat after;
    ASSERT_EQ(stat(existing.c_str(), &after), 0);
    // The same inode means that the text was written into the existing file rather than a new file
    // put in its place.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(entriesOf(dir).size(), 2u);

    OutputFile tooLong(dir + "/" + std::string(256, 'n'));
    EXPECT_FALSE(tooLong.ok());
    EXPECT_FALSE(tooLong.commit());
}

// Under a file size limit a document is refused as any that cannot be
// written: the message and status 1, not SIGXFSZ, and the earlier file as
// it was, with nothing left beside it, whichever way it was to be put in
// place.
TEST_F(OutputFileTest, ASizeLimitLeavesTheEarlierFileAsItWas)
{
    const std::string longName(248, 'n');
    struct Case {
        const char* what;
        std::string name;
        // secondName adds a hard link, which a replaced file would leave pointing at the old text.
        bool exists, secondName;
    } cases[] = {
        {"new file", "new.ps", false, false},
        {"own file", "own.ps", true, false},
        {"file with a second name", "linked.ps", true, true},
        {"new file with a 248-byte name", longName, false, false},
        {"file with a 248-byte name", longName, true, false},
    };
    for (const Case& one : cases) {
        const std::string target = dir + "/" + one.name;
        if (one.exists)
            writeFile(target, "earlier");
        if (one.secondName) {
            ASSERT_EQ(link(target.c_str(), (dir + "/second").c_str()), 0);
        }
        // Taken after the setup, so that the second name counts as expected and only leftovers of
        // the failed commit make a difference.
        std::vector<std::string> before = entriesOf(dir);
        Outcome outcome = overTheSizeLimit(target);
        // Death by SIGXFSZ, the default result of writing past the limit, would show up here as a
        // nonzero signal.
        EXPECT_EQ(outcome.signal, 0) << one.what << ": " << strsignal(outcome.signal);
        EXPECT_EQ(outcome.status, 1) << one.what;
        EXPECT_EQ(outcome.out, "Cannot write the file \"" + target + "\".\n") << one.what;
        EXPECT_EQ(readFile(target), one.exists ? "earlier" : "") << one.what;
        EXPECT_EQ(entriesOf(dir), before) << one.what;
        // Empties the folder for the next case: the two long-name cases share a name, and the
        // first needs it absent.
        for (const std::string& name : entriesOf(dir))
            unlink((dir + "/" + name).c_str());
    }
}

// Where the file system reserves no space ahead (ramfs has no fallocate),
// room is taken by writing beyond the earlier end; should that fail (here
// at the size limit), the file is cut back to what it was.
TEST_F(OutputFileTest, WithoutAWayToReserveSpaceTheFileIsCutBackToWhatItWas)
{
    // Mounting can be refused, for example without the needed privileges; the test is then skipped
    // with the reason.
    ScratchMount disk(dir + "/ram", "ramfs", "mode=0755");
    if (!disk.mounted)
        GTEST_SKIP() << disk.why;
    const std::string target = dir + "/ram/report.ps";
    writeFile(target, "earlier");
    ASSERT_EQ(link(target.c_str(), (dir + "/ram/second").c_str()), 0);  // so written into
    Outcome outcome = overTheSizeLimit(target);
    EXPECT_EQ(outcome.signal, 0) << strsignal(outcome.signal);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "Cannot write the file \"" + target + "\".\n");
    EXPECT_EQ(readFile(target), "earlier");

    // Without the limit the same route succeeds: 18 bytes replace the 7 of the earlier text, so
    // the file has to grow, and the second name shows the new text.
    OutputFile file(target);
    file.stream() << "the whole new text";
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(readFile(dir + "/ram/second"), "the whole new text");
}

}  // namespace
