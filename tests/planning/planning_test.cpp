// The planning inputs that more than one program reads: constraint lists
// and the stems of the extra result columns.
#include <gtest/gtest.h>

#include "planning.h"
#include "support.h"

namespace {

typedef std::vector<std::vector<int>> Lists;

class PlanningInputsTest : public ::testing::Test {
protected:
    // trigger becomes DOUBLE so that it can hold 1.5. The name emptyish is there to show up if the
    // name empty were matched by its beginning, and other belongs to run 2 only.
    static void SetUpTestSuite()
    {
        resetDatabases();
        sql("vesk_data",
            "ALTER TABLE constraints MODIFY `trigger` DOUBLE;"
            // Run 1: names in an order that is not alphabetical, one without
            // rows, one listed twice, one holding quotation marks.
            "INSERT INTO runcons (run, cons) VALUES (1,'zeta'),(1,'empty'),(1,'alpha'),"
            " (1,'it''s \\\"odd\\\"'),(1,'zeta'),(2,'other');"
            "INSERT INTO constraints (name, rack, `trigger`) VALUES"
            " ('zeta',5,0),('zeta',3,1),('zeta',9,1.5),('zeta',4,NULL),"
            " ('alpha',7,0),('alpha',8,0),"
            " ('it''s \\\"odd\\\"',2,1),('other',1,1),('emptyish',6,1);");
    }

    void SetUp() override
    {
        conn = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_data");
    }

    Connection conn;
};

TEST_F(PlanningInputsTest, EntriesFollowTheRunsNamesAndTheirRows)
{
    Lists triggers{{99}}, constraints{{99}};  // emptied first
    // The name without rows adds no entry, and the name listed twice adds two. alpha has rows but
    // no trigger, so it keeps an empty trigger list and both results stay in step by index. The
    // NULL trigger leaves rack 4 a plain constraint.
    getConstraints(1, conn, triggers, constraints, triggerByIntegerPart);
    EXPECT_EQ(constraints, (Lists{{5, 3, 9, 4}, {7, 8}, {2}, {5, 3, 9, 4}}));
    EXPECT_EQ(triggers, (Lists{{3, 9}, {}, {2}, {3, 9}}));
}

TEST_F(PlanningInputsTest, ExactTestCountsOnlyTheValueOne)
{
    Lists triggers, constraints;
    getConstraints(1, conn, triggers, constraints, triggerExactlyOne);
    EXPECT_EQ(constraints, (Lists{{5, 3, 9, 4}, {7, 8}, {2}, {5, 3, 9, 4}}));
    // Rack 9 has trigger 1.5, so it drops out here but remains among the constraints.
    EXPECT_EQ(triggers, (Lists{{3}, {}, {2}, {3}}));
}

TEST_F(PlanningInputsTest, RunWithoutConstraintsGetsEmptyLists)
{
    Lists triggers{{1}}, constraints{{1}};
    // Run 3 has no rows in runcons, so the old entries must be cleared even though nothing
    // replaces them.
    getConstraints(3, conn, triggers, constraints, triggerByIntegerPart);
    EXPECT_TRUE(triggers.empty());
    EXPECT_TRUE(constraints.empty());
}

TEST(TriggerTests, IntegerPartAgainstExactValue)
{
    struct Case {
        double value;
        bool integerPart, exact;
    };
    // 1.999 passes the first test, so the value is cut off and not rounded; 2 and -1 show that
    // being nonzero is not enough.
    for (Case c : {Case{1, true, true}, Case{1.5, true, false}, Case{1.999, true, false},
                   Case{0.999, false, false}, Case{0, false, false}, Case{2, false, false},
                   Case{-1, false, false}}) {
        EXPECT_EQ(triggerByIntegerPart(c.value), c.integerPart) << c.value;
        EXPECT_EQ(triggerExactlyOne(c.value), c.exact) << c.value;
    }
}

TEST_F(PlanningInputsTest, SumsStemsInServerOrder)
{
    EXPECT_TRUE(getSumsStems(conn).empty());
    sql("vesk_data", "INSERT INTO sums (outputfield) VALUES ('water'), ('air'), ('');");
    // An empty stem is kept as an entry of its own, not skipped.
    EXPECT_EQ(getSumsStems(conn), (std::vector<std::string>{"water", "air", ""}));
    // The tables are filled once per suite, so the rows are removed to leave sums as empty as this
    // test expects to find it.
    sql("vesk_data", "DELETE FROM sums;");
}

}  // namespace
