/*
 * Checks how graph lines are ordered, filtered and labelled. Line's ordering feeds sortLines,
 * isValid decides whether a label fits at one point, and placeLabels walks the lines in the order
 * given, writing the text that labels() captures. The placeLabels cases pass their lines already
 * sorted, because the limit for a label depends on the one placed before it.
 */
#include "tressik.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string labels(const std::vector<Line>& slines)
{
    std::ostringstream out;
    placeLabels(out, slines);
    return out.str();
}

TEST(LineOrder, ComparesPointsLexicographically)
{
    EXPECT_TRUE(Line({90, 50}, "a") < Line({90, 70}, "b"));
    EXPECT_FALSE(Line({90, 70}, "a") < Line({90, 50}, "b"));
    // A line that is a prefix of a longer one sorts before it, and equal points compare as not
    // less whatever the names are.
    EXPECT_TRUE(Line({90}, "short") < Line({90, 0}, "long"));
    EXPECT_FALSE(Line({90, 50}, "a") < Line({90, 50}, "b"));
}

TEST(SortLines, HighestFirstPointFirstThenNextPointDecides)
{
    std::vector<Line> sorted =
        sortLines({Line({90, 50}, "A"), Line({90, 70}, "B"), Line({95, 10}, "C")});
    ASSERT_EQ(sorted.size(), 3u);
    EXPECT_EQ(sorted[0].name, "C");
    EXPECT_EQ(sorted[1].name, "B");
    EXPECT_EQ(sorted[2].name, "A");
}

TEST(SortLines, LeavesOutLinesEndingAtHundred)
{
    // The last point decides: {100, 99.9} stays although it starts at 100, while {50, 100} goes.
    std::vector<Line> sorted = sortLines(
        {Line({50, 100}, "ends full"), Line({100, 99.9}, "kept"), Line({100}, "single full")});
    ASSERT_EQ(sorted.size(), 1u);
    EXPECT_EQ(sorted[0].name, "kept");

    std::vector<Line> full = sortLines({Line({80, 100}, "a"), Line({100}, "b")});
    EXPECT_TRUE(full.empty());
    EXPECT_EQ(labels(full), "");
}

TEST(IsValid, KeepsLabelsMoreThanOnePointFiveFromOtherLines)
{
    // At position 0 the gap is exactly 1.5, which is too close; at position 1 it is 60.
    std::vector<Line> exact = {Line({50, 80}, "a"), Line({51.5, 20}, "b")};
    EXPECT_FALSE(isValid(exact, 0, 0));
    EXPECT_FALSE(isValid(exact, 1, 0));
    EXPECT_TRUE(isValid(exact, 0, 1));

    std::vector<Line> apart = {Line({50}, "a"), Line({51.5001}, "b")};
    EXPECT_TRUE(isValid(apart, 0, 0));
    EXPECT_TRUE(isValid(apart, 1, 0));

    std::vector<Line> third = {Line({50}, "a"), Line({51.5001}, "b"), Line({49}, "c")};
    EXPECT_FALSE(isValid(third, 0, 0));

    EXPECT_TRUE(isValid({Line({3}, "alone")}, 0, 0));
}

TEST(PlaceLabels, WritesPositionValueAndEscapedName)
{
    EXPECT_EQ(labels({Line({100, 99, 98.5, 42.5}, "Upmass")}), "3 42.5 (Upmass) drawLabel\n");
    EXPECT_EQ(labels({Line({97.25}, "Energy (a)\\b")}), "0 97.25 (Energy \\(a\\)\\\\b) drawLabel\n");
}

TEST(PlaceLabels, NeverLabelsAtOrAboveTheLimit)
{
    EXPECT_EQ(labels({Line({100, 98.5, 99, 98.5}, "high")}), "");
}

TEST(PlaceLabels, EachLabelMoreThanOnePointFiveBelowThePreviousOne)
{
    // After the label at 60 the second line cannot use 58.6 but can use 58.4.
    std::vector<Line> slines = {Line({100, 60, 20, 20}, "first"),
                                Line({100, 80, 58.6, 58.4}, "second"),
                                Line({100, 0, 0, 0}, "third")};
    EXPECT_EQ(labels(slines),
              "1 60 (first) drawLabel\n"
              "3 58.4 (second) drawLabel\n"
              "1 0 (third) drawLabel\n");
}

TEST(PlaceLabels, UnlabelledLineLeavesTheLimitAlone)
{
    // The first two lines block each other at both positions. Had they lowered the limit, 97 would
    // no longer fit.
    std::vector<Line> slines = {Line({80, 40}, "same"), Line({80, 40}, "same too"),
                                Line({97, 10}, "free")};
    EXPECT_EQ(labels(slines), "0 97 (free) drawLabel\n");
}

}  // namespace
