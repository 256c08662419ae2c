// Bad input across the four programs, on a small station run through the
// whole pipeline. Each row either must fail (one message, status 1, no
// signal, the databases and every existing file as they were, no file left
// under a target name) or must succeed with complete documents.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bad_input.h"

namespace badinput {
namespace {

// Runs each row of the four programs as one parameterised test. The suite set-up evaluates one
// station and copies both databases, and SetUp puts those copies back before each case, so no row
// sees another's changes. Holds then applies the row's planning SQL, reruns the pipeline if asked
// and applies the output SQL, in that order. From there a row either goes twice through
// expectCleanFailure or has its finished documents checked.
std::vector<Row> allRows()
{
    std::vector<Row> rows;
    for (auto part : {halvaneRows, kelvoryRows, tressikRows, pordinRows})
        for (Row& row : part())
            rows.push_back(row);
    return rows;
}

class BadInput : public InTempDir<testing::TestWithParam<Row>> {
protected:
    static void SetUpTestSuite()
    {
        resetDatabases();
        sql("vesk_data", station);
        fillRun();
        // Copied only after fillRun, so a restored case already has results and need not run the
        // pipeline.
        sql("mysql", copyTables("vesk_data", "pristine_data", planningTables) +
                         copyTables("vesk_output", "pristine_output", outputTables));
    }

    void SetUp() override
    {
        InTempDir::SetUp();
        sql("mysql", copyTables("pristine_data", "vesk_data", planningTables) +
                         copyTables("pristine_output", "vesk_output", outputTables));
    }

};

// GoogleTest needs these names unique, and made of letters, digits and underscores.
std::string nameOf(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

// One failing run: the message, the status, and nothing changed.
void expectCleanFailure(const Row& row, const std::string& dir, bool targetsExist)
{
    std::vector<std::string> targets = targetsOf(row.args, dir);
    if (targetsExist)
        for (const std::string& target : targets)
            writeFile(target, "earlier " + target + "\n");
    // Listed after the earlier files are written, so that they count as expected.
    std::string before = filesIn(dir);

    Outcome outcome = runProgram(row.program, expandAll(row.args, dir));
    std::string said = outcome.out + outcome.err;
    std::string context = targetsExist ? " (files there before)" : " (no files before)";
    EXPECT_EQ(outcome.signal, 0) << said << context;
    EXPECT_EQ(outcome.status, 1) << said << context;
    EXPECT_TRUE(contains(said, expand(row.message, dir)))
        << "said:\n" << said << "\nexpected to hold:\n" << expand(row.message, dir) << context;
    if (!contains(row.message, "Usage:")) {
        EXPECT_FALSE(contains(said, "Usage:")) << said;
    }
    EXPECT_FALSE(contains(said, "Sanitizer")) << said;

    EXPECT_EQ(filesIn(dir), before) << context;
    if (!targetsExist)
        return;
    for (const std::string& target : targets) {
        // A target in a missing folder has no earlier text to compare.
        if (fileExists(target)) {
            EXPECT_EQ(readFile(target), "earlier " + target + "\n") << target;
        }
    }
}

TEST_P(BadInput, Holds)
{
    const Row& row = GetParam();
    if (!row.planning.empty())
        sql("vesk_data", row.planning);
    if (row.pipeline) {
        fillRun();
        // A fatal failure inside fillRun only leaves fillRun, so the case has to stop itself here.
        if (HasFatalFailure())
            return;
    }
    if (!row.output.empty())
        sql("vesk_output", row.output);

    if (row.kind == Kind::MustFail) {
        // Taken after the row's own SQL, so only the program's changes can show.
        std::string state = mainServerState();
        expectCleanFailure(row, dir, false);
        if (!targetsOf(row.args, dir).empty())
            expectCleanFailure(row, dir, true);
        EXPECT_TRUE(mainServerState() == state) << "the databases changed";
        return;
    }

    Outcome outcome = runProgram(row.program, expandAll(row.args, dir));
    ASSERT_EQ(outcome.signal, 0) << outcome.out << outcome.err;
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");
    for (const std::string& target : targetsOf(row.args, dir)) {
        ASSERT_TRUE(fileExists(target)) << target;
        // The length test comes first because size() - 3 would wrap round for a shorter name.
        if (target.size() > 3 && target.compare(target.size() - 3, 3, ".ps") == 0)
            expectCleanRendering(target, 2);
    }
    if (row.check)
        row.check(dir);
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInput, testing::ValuesIn(allRows()), nameOf);

}  // namespace
}  // namespace badinput
