#include "outputfile_folder.h"
#include "paths.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using PathsTest = OutputFileFolder;

// A temporary is made in folderOf and named after baseOf, so a name in the
// root or without a folder must still give a folder it can be made in.
TEST(Paths, SplitIntoFolderAndName)
{
    struct Case {
        const char *path, *folder, *base;
    } cases[] = {
        {"report.ps", ".", "report.ps"},
        {"/report.ps", "/", "report.ps"},
        {"out/run 1/report.ps", "out/run 1", "report.ps"},
        {"/tmp/out/", "/tmp/out", ""},
    };
    for (const Case& one : cases) {
        EXPECT_EQ(folderOf(one.path), one.folder) << one.path;
        EXPECT_EQ(baseOf(one.path), one.base) << one.path;
    }
}

// Each relative link is read from the folder of the link itself, not from
// where the chain started; the chain may end at a file not made yet.
TEST_F(PathsTest, FollowsAChainOfLinksFromEachLinksOwnFolder)
{
    mkdir((dir + "/sub").c_str(), 0755);
    mkdir((dir + "/real").c_str(), 0755);
    ASSERT_EQ(symlink("sub/first", (dir + "/start").c_str()), 0);
    ASSERT_EQ(symlink("../real/second", (dir + "/sub/first").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/real/end.ps").c_str(), (dir + "/real/second").c_str()), 0);
    EXPECT_EQ(followLinks(dir + "/start"), dir + "/real/end.ps");
    EXPECT_EQ(followLinks(dir + "/plain.ps"), dir + "/plain.ps");

    ASSERT_EQ(symlink("../real/end.ps", (dir + "/sub/dangling").c_str()), 0);
    EXPECT_EQ(fromTheRoot(followLinks(dir + "/sub/dangling")), fromTheRoot(dir + "/real/end.ps"));
}

}  // namespace
