/*
 * Runs the pordin program against small tables seeded in vesk_output and reads the DATAX and DATAY
 * arrays back from the PostScript document it writes. The suite's set-up fills the shared tables
 * once, and the document goes to runtime.ps in dir. X holds the mean runtime of a selection size
 * and Y its successes as a percentage of order, sorted by X. Refused arguments, failed statements
 * and unwritable paths are judged by exit status, message stream and what is left on disk.
 */
#include "support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::string usage =
    " <filename> <ticksize> <order> [<host> <user> <pass> <table> <outputdb>]\n";

// A row is a success when any_exceeded_inc is 0; rows with 1 or NULL are not. Sizes 3 and 4 carry
// such rows with runtimes of 100 and 50, which would shift the means if they were counted.
class PordinTest : public InTempDir<> {
protected:
    static void SetUpTestSuite()
    {
        // Size 3: 250 of 1000 succeed, runtimes 8 on average; size 4: one
        // success with runtime 2, one NULL; size 5 nothing succeeds; size 6
        // two successes without runtimes.
        std::ostringstream rows;
        rows << "DROP TABLE IF EXISTS fleen; CREATE TABLE fleen (idx INT NOT NULL AUTO_INCREMENT "
                "PRIMARY KEY, selectednum INT, any_exceeded_inc INT, runtime_ttl DOUBLE);";
        rows << "INSERT INTO fleen (selectednum, any_exceeded_inc, runtime_ttl) VALUES ";
        // 125 rows of 10 and 125 of 6 add up to 2000, so the mean over 250 rows is 8.
        for (int i = 0; i < 250; ++i)
            rows << "(3, 0, " << (i % 2 ? 6 : 10) << "), ";
        rows << "(3, 1, 100), (3, NULL, 100), (4, 0, 2), (4, 0, NULL), (4, 1, 50), (5, 1, 1),"
                "(6, 0, NULL), (6, 0, NULL);";
        rows << "DROP TABLE IF EXISTS failing; CREATE TABLE failing LIKE fleen;"
                "INSERT INTO failing (selectednum, any_exceeded_inc, runtime_ttl) VALUES (1, 1, 5);";
        sql("vesk_output", rows.str());
    }

    std::vector<std::string> args(const std::string& ticks, const std::string& order,
                                  const std::string& table)
    {
        return pordinArgs(dir + "/runtime.ps", ticks, order, table);
    }
};

TEST_F(PordinTest, SuccessAgainstAverageRuntimeWithDefaults)
{
    std::string path = dir + "/runtime.ps";
    // Three arguments leave out the connection and the table, so the figures below also show that
    // fleen in vesk_output is the default.
    Outcome outcome = runProgram("pordin", {path, "10", "1000"});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");
    std::string doc = readFile(path);
    // Ascending mean runtime: size 6 (no runtimes, 0), size 4 (2 / 2), size 3.
    EXPECT_EQ(dataArray(doc, "DATAX"), "0\n1\n8\n");
    // 2 of 1000 is 0.2 percent, 250 of 1000 is 25.
    EXPECT_EQ(dataArray(doc, "DATAY"), "0.2\n0.2\n25\n");
    EXPECT_NE(doc.find("/TICKSIZE 10 def "), std::string::npos);

    expectCleanRendering(path, 2);
}

TEST_F(PordinTest, NoSuccessfulCombinationGivesTheOrigin)
{
    for (const char* table : {"failing", "empty"}) {
        // LIKE copies the columns without rows. The table must exist before the program runs, or
        // its turn would test a missing table instead.
        sql("vesk_output", "DROP TABLE IF EXISTS empty; CREATE TABLE empty LIKE fleen;");
        Outcome outcome = runProgram("pordin", args("5", "100", table));
        ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        std::string doc = readFile(dir + "/runtime.ps");
        EXPECT_EQ(dataArray(doc, "DATAX"), "0\n") << table;
        EXPECT_EQ(dataArray(doc, "DATAY"), "0\n") << table;
        expectCleanRendering(dir + "/runtime.ps", 2);
    }
}

// Success is 100 times the count over order, to six significant digits
// whatever order is; with order 0 or not a number it is 0.
TEST_F(PordinTest, SuccessIsThePercentageOfOrder)
{
    struct Case {
        const char* order;
        const char* datay;  // sizes 6, 4 and 3: 2, 2 and 250 successes
    };
    // Nothing caps the percentage: 250 successes over an order of 81 give 25000 / 81 = 308.642.
    for (const Case& c : {Case{"0", "0\n0\n0\n"}, Case{"many", "0\n0\n0\n"},
                          Case{"81", "2.46914\n2.46914\n308.642\n"},
                          Case{"3000000", "6.66667e-05\n6.66667e-05\n0.00833333\n"}}) {
        Outcome outcome = runProgram("pordin", args("10", c.order, "fleen"));
        ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        EXPECT_EQ(dataArray(readFile(dir + "/runtime.ps"), "DATAY"), c.datay) << c.order;
        expectCleanRendering(dir + "/runtime.ps", 2);
    }
}

TEST_F(PordinTest, WrongArgumentCountGivesUsageAndNoFile)
{
    // 3 and 8 are missing here because they are the two accepted counts: without and with the five
    // optional arguments.
    for (size_t count : {0, 1, 2, 4, 5, 6, 7, 9}) {
        std::vector<std::string> given(count, "10");
        // A real path comes first so that a document written by mistake would show up in the
        // folder listing at the end.
        if (count > 0)
            given[0] = dir + "/runtime.ps";
        Outcome outcome = runProgram("pordin", given);
        EXPECT_EQ(outcome.status, 1) << count;
        EXPECT_EQ(outcome.out, "Usage: " + binDir() + "/pordin" + usage) << count;
        EXPECT_EQ(outcome.err, "") << count;
    }
    EXPECT_EQ(filesIn(dir), "");
}

// Every refusal or failure leaves an earlier document as it was.
TEST_F(PordinTest, FailuresLeaveTheEarlierFileUntouched)
{
    std::string path = dir + "/runtime.ps";
    writeFile(path, "earlier");
    // out and err: what each stream holds, or with whole false how it
    // begins (the server's own text follows); empty: nothing reaches it.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        bool whole;
        std::string out, err;
    };
    std::vector<std::string> wrongPassword = args("10", "100", "fleen");
    // Index 5 is the password, counted from 0 in the order of the usage line.
    wrongPassword[5] = "wrong";
    // The case "hours" names a missing table as well, yet expects the tick size message: arguments
    // are checked before the statement runs.
    std::vector<Case> cases = {
        {"tick size 0", args("0", "100", "fleen"), true,
         "The tick size must be a positive number of hours: 0\n", ""},
        {"negative tick size", {path, "-4", "100"}, true,
         "The tick size must be a positive number of hours: -4\n", ""},
        {"tick size not a number", args("hours", "100", "nosuch"), true,
         "The tick size must be a positive number of hours: hours\n", ""},
        {"missing table", args("10", "100", "nosuch"), false, "Failure to execute: \n\t", ""},
        {"no connection", wrongPassword, false, "", "Failed to connect to database: Error: "},
    };
    for (const Case& c : cases) {
        Outcome outcome = runProgram("pordin", c.args);
        expectFailureMessages(outcome, c.whole, c.out, c.err, c.what);
        EXPECT_EQ(readFile(path), "earlier") << c.what;
        // The listing also shows that no temporary was left beside the document.
        EXPECT_EQ(filesIn(dir), "runtime.ps\n") << c.what;
    }
}

TEST_F(PordinTest, UnwritableFileIsAFailure)
{
    // The first path fails because its folder does not exist; /dev/full can be opened but refuses
    // the data written to it.
    for (std::string path : {dir + "/missing/runtime.ps", std::string("/dev/full")}) {
        std::vector<std::string> given = args("10", "100", "fleen");
        given[0] = path;
        Outcome outcome = runProgram("pordin", given);
        EXPECT_EQ(outcome.status, 1) << path;
        EXPECT_EQ(outcome.out, "Cannot write the file \"" + path + "\".\n");
    }
}

}  // namespace
