// The bars of page 1 and the never-selectable columns of page 2.
#include <gtest/gtest.h>

#include <sstream>

#include "kelvory.h"

namespace {

// The two vectors run in parallel: values[i] is the height of the bar for names[i].
struct Bars {
    std::vector<std::string> names;
    std::vector<double> values;
};

// calcBars hands back its result through its last two parameters; this wrapper starts them empty
// and returns them together.
Bars bars(const std::vector<int>& succeeds, const std::vector<std::string>& notavail,
          const std::vector<std::string>& names, const std::vector<std::string>& partners,
          int numsucceeds)
{
    Bars result;
    calcBars(succeeds, notavail, names, partners, numsucceeds, result.names, result.values);
    return result;
}

TEST(CalcBars, HighestFirstAndEqualValuesPutTheLaterRackFirst)
{
    // Of 4 successes the racks took part in 2, 3 and 2, which gives 50, 75 and 50 percent. R0 and
    // R2 tie, and R2 comes first as the later rack.
    Bars b = bars({2, 3, 2}, {}, {"R0", "R1", "R2"}, {"P", "P", "P"}, 4);
    EXPECT_EQ(b.names, (std::vector<std::string>{"R1", "R2", "R0"}));
    EXPECT_EQ(b.values, (std::vector<double>{75, 50, 50}));
}

TEST(CalcBars, WithoutSuccessEveryBarIsZeroInDescendingRackOrder)
{
    // With numsucceeds 0 there is nothing to divide by, and the bars must still come out as 0. All
    // four then tie, which reverses the rack order.
    Bars b = bars({0, 0, 0, 0}, {}, {"R0", "R1", "R2", "R3"}, {"P", "Q", "P", "Q"}, 0);
    EXPECT_EQ(b.names, (std::vector<std::string>{"R3", "R2", "R1", "R0"}));
    EXPECT_EQ(b.values, (std::vector<double>(4, 0)));
}

TEST(CalcBars, UnknownPartnersAndNeverSelectableRacksGetNoBar)
{
    // Only the exact spelling "Unknown" drops a rack, so R0 goes and R1 stays with 8 of 8, or 100.
    // R3 goes because it is listed in notavail.
    Bars b = bars({8, 8, 4, 0}, {"R3"}, {"R0", "R1", "R2", "R3"},
                  {"Unknown", "unknown", "P", "P"}, 8);
    EXPECT_EQ(b.names, (std::vector<std::string>{"R1", "R2"}));
    EXPECT_EQ(b.values, (std::vector<double>{100, 50}));

    // Each rack is dropped by a different rule, which leaves both vectors empty.
    Bars none = bars({1, 0}, {"R1"}, {"R0", "R1"}, {"Unknown", "P"}, 1);
    EXPECT_TRUE(none.names.empty());
    EXPECT_TRUE(none.values.empty());
}

TEST(PrintBars, OneLinePerBarWithNamesEscaped)
{
    std::ostringstream out;
    // 100.0 / 3 prints as 33.3333 because a stream writes six significant digits by default.
    // Parentheses and backslashes need a backslash, or they would change where the PostScript
    // string ends.
    printBars(out, {"RK1", "A(B", "C\\D)"}, {87.5, 100.0 / 3, 0});
    EXPECT_EQ(out.str(),
              "0 (RK1) 87.5 drawBar\n"
              "1 (A\\(B) 33.3333 drawBar\n"
              "2 (C\\\\D\\)) 0 drawBar\n");

    std::ostringstream empty;
    printBars(empty, {}, {});
    EXPECT_EQ(empty.str(), "");
}

std::vector<std::string> rackNames(int count)
{
    std::vector<std::string> names;
    for (int n = 1; n <= count; ++n)
        names.push_back("N" + std::to_string(n));
    return names;
}

std::string nameLines(int from, int to)
{
    std::string lines;
    for (int n = from; n <= to; ++n)
        lines += "(N" + std::to_string(n) + ")\n";
    return lines;
}

// Stands for the blank cells that fill up a second column.
std::string emptyLines(int count)
{
    std::string lines;
    for (int n = 0; n < count; ++n)
        lines += "()\n";
    return lines;
}

TEST(CalcNever, ColumnsOfThirty)
{
    // The first column is never padded, while a second one is filled to 30 cells: 31 racks give 1
    // name and 29 blanks, 45 give 15 and 15. With 61 racks both columns are full and N61 gets no
    // line.
    const std::string first = "NEVERX NEVERY 0 () [\n";
    const std::string second = "NEVERX TEXTCELL add NEVERY 0 () [\n";
    const std::string end = "] tableColumn\n";
    struct Case {
        int racks;
        std::string expected;
    } cases[] = {
        {0, first + end},
        {1, first + nameLines(1, 1) + end},
        {30, first + nameLines(1, 30) + end},
        {31, first + nameLines(1, 30) + end + second + nameLines(31, 31) + emptyLines(29) + end},
        {45, first + nameLines(1, 30) + end + second + nameLines(31, 45) + emptyLines(15) + end},
        {61, first + nameLines(1, 30) + end + second + nameLines(31, 60) + end},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        calcNever(out, rackNames(c.racks));
        EXPECT_EQ(out.str(), c.expected) << c.racks << " never-selectable racks";
    }
}

TEST(CalcNever, NamesAreEscaped)
{
    std::ostringstream out;
    calcNever(out, {"A(B"});
    EXPECT_EQ(out.str(), "NEVERX NEVERY 0 () [\n(A\\(B)\n] tableColumn\n");
}

}  // namespace
