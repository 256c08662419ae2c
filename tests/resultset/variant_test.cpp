/*
 * Pins down the value rules of the result set: how a Variant holds text and reads as a string or a
 * number, and how a double is cut to an int. The Variant tests convert stored values both ways,
 * then copy, assign and print them, so that null, length and ownership must survive each path. The
 * number tests reach past the ends of the int range.
 */
#include "numbers.h"
#include "resultset.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

TEST(Variant, NullReadsAsEmptyTextAndZero)
{
    Variant null;
    EXPECT_EQ(static_cast<std::string>(null), "");
    EXPECT_EQ(static_cast<double>(null), 0.0);
    EXPECT_EQ(static_cast<std::string>(Variant(nullptr)), "");
    std::ostringstream out;
    out << null;
    EXPECT_EQ(out.str(), "");
}

TEST(Variant, NumbersReadAsTheirLeadingNumericPart)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {{"12abc", 12}, {"abc", 0}, {"-3.5", -3.5}, {" 7", 7}, {"1e3x", 1000}, {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<double>(Variant(c.text)), c.value) << c.text;
}

TEST(Variant, CopiesAndAssignmentsOwnTheirText)
{
    char text[] = "rack";
    Variant original(text);
    // Changing the caller's buffer after construction shows that the Variant keeps its own
    // characters.
    text[0] = 'X';
    Variant copy(original);
    Variant assigned;
    assigned = original;
    // Self-assignment must leave the text whole, and its result must be usable as a value.
    Variant returned = (assigned = assigned);
    EXPECT_EQ(static_cast<std::string>(original), "rack");
    EXPECT_EQ(static_cast<std::string>(copy), "rack");
    EXPECT_EQ(static_cast<std::string>(assigned), "rack");
    EXPECT_EQ(static_cast<std::string>(returned), "rack");
    assigned = Variant();
    EXPECT_EQ(static_cast<std::string>(assigned), "");
    EXPECT_EQ(static_cast<double>(assigned), 0.0);
}

TEST(Variant, TextKeepsItsLengthNulBytesIncluded)
{
    const std::string stored("C1\0x", 4);
    Variant value(stored.data(), stored.size());
    EXPECT_EQ(static_cast<std::string>(value), stored);
    Variant copy(value);
    Variant assigned;
    assigned = value;
    EXPECT_EQ(static_cast<std::string>(copy), stored);
    EXPECT_EQ(static_cast<std::string>(assigned), stored);
    std::ostringstream out;
    out << value;
    EXPECT_EQ(out.str(), stored);
    // A number reads up to the first NUL, as atof reads the text.
    EXPECT_EQ(static_cast<double>(Variant("7.5\0" "9", 4)), 7.5);
    EXPECT_EQ(static_cast<std::string>(Variant("abc", 2)), "ab");
    EXPECT_EQ(static_cast<std::string>(Variant(nullptr, 3)), "");
}

TEST(Numbers, AbsAndTruncation)
{
    // An int overload of abs would cut -2.5 to -2 and give 2, so this fails if the double one is
    // not chosen.
    EXPECT_EQ(abs(-2.5), 2.5);
    EXPECT_EQ(abs(0.0), 0.0);
    EXPECT_EQ(abs(4.0), 4.0);
    const double inf = std::numeric_limits<double>::infinity();
    // Values out of range stop at INT_MAX or INT_MIN, as 1e12 does, and NaN gives 0; a plain cast
    // is undefined for these.
    struct Case {
        double in;
        int out;
    } cases[] = {{3.9, 3},          {-3.9, -3},       {0.0, 0},
                 {std::nan(""), 0}, {inf, INT_MAX},   {-inf, INT_MIN},
                 {1e12, INT_MAX},   {-1e12, INT_MIN}, {2147483647.0, INT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(truncateToInt(c.in), c.out) << c.in;
}
