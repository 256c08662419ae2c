// Selection counts, the run column and the combinations file, read from the
// rows the server returns.
#include <gtest/gtest.h>

#include <sstream>

#include "kelvory.h"
#include "resultset.h"
#include "support.h"

namespace {

class SelectionTest : public ::testing::Test {
protected:
    // The rows are written once for the whole suite, and the tests only read them. hskpg becomes
    // text so that it can hold parentheses and a backslash: once C++ and SQL have each unescaped
    // it, the stored value is A(B\).
    static void SetUpTestSuite()
    {
        resetDatabases();
        sql("vesk_data",
            "INSERT INTO racks (idx, acronym) VALUES (1,'A'),(2,'B'),(3,'C');"
            "ALTER TABLE runs MODIFY hskpg VARCHAR(20);"
            "INSERT INTO runs (idx, upmass, bulk, MLE, crewtime, crewtrng, stowage, power,"
            " keepalive, hskpg) VALUES (1, 1234567.5, NULL, 0.1, 35, 120, 2, 12.25, 0.000012,"
            " 'A(B\\\\)');");
        sql("vesk_output",
            "CREATE TABLE strings (idx INT PRIMARY KEY, selects VARCHAR(20));"
            "INSERT INTO strings VALUES (1,'1010'),(2,'1x1'),(3,'11111'),(4,'0110'),"
            " (11,'10'),(12,'1111');");
    }

    void SetUp() override
    {
        planning = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_data");
        output = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_output");
        run = ResultSet(&planning);
        run.query << "select * from runs where idx=1";
        run.store();
        run.next();
    }

    // The order matters to the callers, since the first row returned decides how many counts there
    // are.
    ResultSet strings(const std::string& where)
    {
        ResultSet data(&output);
        data.query << "select selects from strings where " << where << " order by idx";
        data.store();
        return data;
    }

    // run is built on planning's address, so the connections are declared first and are destroyed
    // after it.
    Connection planning, output;
    ResultSet run;
};

TEST_F(SelectionTest, CountsFollowTheFirstStringsLength)
{
    // Column by column, the "1"s in 1010, 1x1, 11111 and 0110 add up to 3, 2, 4 and 1.
    ResultSet data = strings("idx < 10");
    // "x" is no selection; the fifth character of the long string has no rack.
    EXPECT_EQ(figureSucceeds(data, run), (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(data.tell(), -1);
    EXPECT_EQ(figureSucceeds(strings("idx > 10"), run), (std::vector<int>{2, 1}));
}

TEST_F(SelectionTest, WithoutStringsEveryRackCountsZero)
{
    // With no first string to give a length, the three rows in racks decide the number of zeros.
    EXPECT_EQ(figureSucceeds(strings("idx = 0"), run), (std::vector<int>{0, 0, 0}));
}

TEST_F(SelectionTest, RunValuesStandAsTheServerWritesThem)
{
    // NULL gives an empty pair of parentheses, 0.000012 must not turn into exponent form, and
    // parentheses and backslashes inside a value are escaped for PostScript.
    std::ostringstream out;
    calcFooter(out, run);
    EXPECT_EQ(out.str(),
              "RUNX TEXTCELL add RUNY 0 () [\n"
              "(1234567.5)\n"
              "()\n"
              "(0.1)\n"
              "(35)\n"
              "(120)\n"
              "(2)\n"
              "(12.25)\n"
              "(0.000012)\n"
              "(A\\(B\\\\\\))\n"
              "] tableColumn\n\n");
}

TEST_F(SelectionTest, CombinationsFileCopiesEveryCharacter)
{
    // Each cell is followed by a tab, the last one too, so an empty title shows as two tabs in a
    // row. Rows keep their own lengths, here three and four characters.
    ResultSet data = strings("idx in (2, 4)");
    std::ostringstream combos;
    calcCombos({"A(B", "RK2", "C"}, {"P", "", "Q R"}, data, combos);
    EXPECT_EQ(combos.str(),
              "A(B\tRK2\tC\t\n"
              "P\t\tQ R\t\n"
              "1\tx\t1\t\n"
              "0\t1\t1\t0\t\n");
    EXPECT_FALSE(data.next()) << "the rows have all been read";

    std::ostringstream headings;
    ResultSet none = strings("idx = 0");
    calcCombos({"RK1", "RK2"}, {"P", "Q"}, none, headings);
    EXPECT_EQ(headings.str(), "RK1\tRK2\t\nP\tQ\t\n");
}

}  // namespace
