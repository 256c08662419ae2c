#include "outputfile_folder.h"
#include "outputpair.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

using OutputPairTest = OutputFileFolder;

// kelvory's pair: when the second file cannot be put in place after the
// first is in, the first target gets back what it held (nothing, when it
// was new); when the first cannot, the second was never touched. A target
// turned into a folder meanwhile is one no rename can replace.
TEST_F(OutputPairTest, APairThatFailsPartWayLeavesBothTargetsAsTheyWere)
{
    struct Case {
        const char* what;
        bool firstExists, firstHasSecondName;  // the latter: written into
    } cases[] = {
        {"first renamed over its earlier file", true, false},
        {"first new", false, false},
        {"first written into", true, true},
    };
    for (const Case& one : cases) {
        const std::string first = dir + "/report.ps", second = dir + "/combos.txt";
        if (one.firstExists)
            writeFile(first, "earlier");  // shorter: room for the new one is made first
        if (one.firstHasSecondName) {
            ASSERT_EQ(link(first.c_str(), (dir + "/second").c_str()), 0);
        }
        writeFile(second, "earlier combinations");
        std::vector<std::string> before = entriesOf(dir);
        Outcome outcome = runInChild([&] {
            OutputFile report(first), combos(second);
            report.stream() << "the whole new report";
            combos.stream() << "new combinations";
            unlink(second.c_str());
            mkdir(second.c_str(), 0755);
            commitBothOrFail(report, combos);
        });
        EXPECT_EQ(outcome.status, 1) << one.what;
        EXPECT_EQ(outcome.out, "Cannot write the file \"" + second + "\".\n") << one.what;
        EXPECT_EQ(fileExists(first), one.firstExists) << one.what;
        EXPECT_EQ(readFile(first), one.firstExists ? "earlier" : "") << one.what;
        EXPECT_EQ(entriesOf(dir), before) << one.what;
        rmdir(second.c_str());
        for (const std::string& name : entriesOf(dir))
            unlink((dir + "/" + name).c_str());
    }
}

}  // namespace
