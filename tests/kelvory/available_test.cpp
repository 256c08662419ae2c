// Which racks a run can select: the status-3 rule and its failures, on rows
// the real selection query returns.
#include <gtest/gtest.h>

#include "available.h"
#include "resultset.h"
#include "support.h"

namespace {

using Lists = std::vector<std::vector<int>>;

// The join keeps only racks with a selection row in run 1, so NOROW, whose one row belongs to run
// 2, is absent from the result although it exists in racks.
const char* const selectionQuery =
    "select racks.acronym,racks.idx,selection.status from selection,racks"
    " where selection.run=1 and selection.rack=racks.idx order by racks.idx";

class AvailableTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, which is enough because the tests only read these rows. The
    // reset has to come before the ALTER and the INSERTs, since the idx values are fixed.
    static void SetUpTestSuite()
    {
        resetDatabases();
        // Statuses may be stored with a fraction; they count by their integer part.
        sql("vesk_data",
            "ALTER TABLE selection MODIFY status DOUBLE;"
            "INSERT INTO racks (idx, acronym) VALUES (10,'R0'),(11,'R1'),(12,'R2'),(13,'T3'),"
            " (14,'R4'),(15,'U3'),(16,'V3'),(17,'NUL'),(18,'F37'),(19,'NOROW');"
            "INSERT INTO selection VALUES (1,10,0),(1,11,1),(1,12,2),(1,13,3),(1,14,4),"
            " (1,15,3),(1,16,3),(1,17,NULL),(1,18,3.7),(2,19,0);");
    }

    void SetUp() override
    {
        // Each test gets its own connection and stored result, so a cursor moved by one test
        // cannot influence the next.
        conn = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_data");
        rackdata = ResultSet(&conn);
        rackdata.query << selectionQuery;
        rackdata.store();
    }

    // Declared before rackdata, which is built on the address of conn: members are destroyed in
    // reverse order, so the connection outlives the result set.
    Connection conn;
    ResultSet rackdata;
};

TEST_F(AvailableTest, StatusThreeNeedsATriggerOfAnotherStatusInAConstraintThatIncludesIt)
{
    // triggers[i] belongs to constraints[i], and both name racks by idx, so 13 is T3. In "second
    // constraint qualifies", {13, 15} fails because its trigger 15 has status 3 too, while {10,
    // 13} passes on trigger 10 with status 0.
    struct Case {
        const char* rack;
        Lists constraints, triggers;
        bool expected;
        const char* why;
    } cases[] = {
        {"R0", {}, {}, true, "status 0"},
        {"R1", {}, {}, true, "status 1"},
        {"R2", {}, {}, true, "status 2"},
        {"R4", {}, {}, true, "status 4"},
        {"NUL", {}, {}, true, "NULL status reads as 0"},
        {"T3", {}, {}, false, "status 3 in no constraint"},
        {"F37", {}, {}, false, "status 3.7 counts as 3"},
        {"T3", {{13, 10}}, {{10}}, true, "trigger of status 0"},
        {"T3", {{13, 14}}, {{14}}, true, "trigger of status 4"},
        {"T3", {{13, 15}}, {{15}}, false, "only trigger has status 3"},
        {"T3", {{13}}, {{13}}, false, "itself its only trigger"},
        {"T3", {{13}}, {{}}, false, "constraint without triggers"},
        {"T3", {{13, 99}}, {{99}}, true, "trigger rack without a selection row"},
        {"T3", {{13, 19}}, {{19}}, true, "trigger rack with a row in another run only"},
        {"T3", {{13, 15}, {15, 10}}, {{15}, {10}}, false, "one step only"},
        {"T3", {{13, 15}, {10, 11}}, {{15}, {10}}, false, "good trigger in another constraint"},
        {"T3", {{13, 15}, {10, 13}}, {{15}, {10}}, true, "second constraint qualifies"},
        {"T3", {{13, 15, 10}}, {{15, 10}}, true, "one of two triggers qualifies"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(available(rackdata, c.constraints, c.triggers, c.rack), c.expected) << c.why;
    // A freshly stored result stands at -1, and all the calls above shared this one, so a single
    // call that left the cursor on a row would show here.
    EXPECT_EQ(rackdata.tell(), -1) << "the caller's cursor stays where it was";
}

TEST_F(AvailableTest, RackStatusByAcronymAndByNumber)
{
    // The acronym must match in case, so "r0" finds nothing. A missing row gives -1, which keeps
    // it apart from the 0 that a NULL status yields.
    EXPECT_EQ(rackStatus(rackdata, std::string("R0")), 0);
    EXPECT_EQ(rackStatus(rackdata, std::string("R4")), 4);
    EXPECT_EQ(rackStatus(rackdata, std::string("F37")), 3);
    EXPECT_EQ(rackStatus(rackdata, std::string("NUL")), 0);
    EXPECT_EQ(rackStatus(rackdata, std::string("r0")), -1);
    EXPECT_EQ(rackStatus(rackdata, std::string("NOROW")), -1);
    // An int argument is looked up as racks.idx: 12 is R2 with status 2, and 18 is F37, whose 3.7
    // is cut to 3.
    EXPECT_EQ(rackStatus(rackdata, 12), 2);
    EXPECT_EQ(rackStatus(rackdata, 18), 3);
    EXPECT_EQ(rackStatus(rackdata, 19), -1);
}

TEST_F(AvailableTest, FailuresEndTheProgramWithAMessage)
{
    // The last case passes one constraint and no trigger list at all, so the lengths are 1 and 0.
    // A constraint without triggers needs an empty list of its own, {{}}, as in the table of the
    // first test.
    struct Case {
        const char* rack;
        Lists constraints, triggers;
        std::string message;
    } cases[] = {
        {"NOROW", {}, {}, "Bad arguments to available(): \"NOROW\" is not a rack name.\n"},
        {"t3", {}, {}, "Bad arguments to available(): \"t3\" is not a rack name.\n"},
        {"T3", {{13}}, {},
         "Bad arguments to available(): triggers and constraints vectors should be of equal "
         "length.\n"},
    };
    for (const Case& c : cases) {
        // These calls end the process, so each runs in a child and the test reads its exit status
        // and output.
        Outcome outcome =
            runInChild([&] { available(rackdata, c.constraints, c.triggers, c.rack); });
        EXPECT_EQ(outcome.status, 1) << c.rack;
        EXPECT_EQ(outcome.out, c.message);
    }
    // Only a status-3 rack looks at the lists at all.
    EXPECT_TRUE(available(rackdata, {{10}}, {}, "R0"));
}

TEST_F(AvailableTest, ARunWithoutSelectionRowsStops)
{
    ResultSet empty(&conn);
    // Run 5 has no selection rows, so the result is empty and already the first seek fails. The
    // text is kept in a string because the message must quote it exactly.
    std::string query = "select racks.acronym,racks.idx,selection.status from selection,racks"
                        " where selection.run=5 and selection.rack=racks.idx order by racks.idx";
    empty.query << query;
    empty.store();
    Outcome outcome = runInChild([&] { available(empty, {}, {}, "R0"); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "Seek to row 0 failed in query \"" + query + "\"\n");
}

}  // namespace
