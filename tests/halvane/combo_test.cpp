// The combination class, the draw and the planning loaders of the generator,
// on racks numbered 3, 7 and 12 (and a few more where a case needs them).
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "combo.h"
#include "halvane.h"
#include "support.h"

namespace {

std::string selection(const Combo& combo)
{
    std::ostringstream out;
    out << combo;
    return out.str();
}

// Runs body and reports whether it threw Exception*, releasing it.
template <class Exception, class Body>
bool throwsPointer(Body body)
{
    try {
        body();
    } catch (Exception* e) {
        delete e;
        return true;
    }
    return false;
}

class ComboTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        resetDatabases();
        sql("vesk_data",
            "ALTER TABLE selection MODIFY status DOUBLE;"
            "INSERT INTO racks (idx, sams) VALUES (12, 2), (3, 1), (7, 2);"
            "INSERT INTO selection VALUES (1, 12, 0), (1, 3, 2.5), (1, 7, 1), (1, 40, 0),"
            " (2, 3, 7), (2, 7, -1), (2, 12, 3), (3, 3, 4), (3, 7, 0.9);");
        conn = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_data");
        Combo::init(conn);
    }

    static Connection conn;
};

Connection ComboTest::conn;

TEST_F(ComboTest, LookupMapsRackNumbersToPositions)
{
    EXPECT_EQ(Combo::rackNumbers(), (std::vector<int>{3, 7, 12}));
    Combo combo(std::vector<int>{7});
    EXPECT_EQ(selection(combo), "010");
    combo[12] = true;
    EXPECT_EQ(selection(combo), "011");
    // A number within range that is no rack reaches the smallest rack's flag.
    combo[5] = true;
    EXPECT_EQ(selection(combo), "111");
    for (int outside : {13, -1, 1000}) {
        EXPECT_TRUE(throwsPointer<Errors::OutOfBounds>([&] { combo[outside]; })) << outside;
        EXPECT_TRUE(throwsPointer<Errors::OutOfBounds>([&] { combo.addCombo({3, outside}); }));
    }
    const Combo& readOnly = combo;
    EXPECT_TRUE(readOnly[7]);
    combo.clear();
    EXPECT_EQ(selection(combo), "000");
}

TEST_F(ComboTest, CopiesAreIndependent)
{
    Combo original(std::vector<int>{3});
    Combo copy(original);
    copy[12] = true;
    Combo assigned;
    assigned = copy;
    assigned[7] = true;
    EXPECT_EQ(selection(original), "100");
    EXPECT_EQ(selection(copy), "101");
    EXPECT_EQ(selection(assigned), "111");
}

TEST_F(ComboTest, ConstraintsFireInOnePassInListOrder)
{
    Combo combo(std::vector<int>{3});
    // The first constraint's trigger 7 is set only by the second one.
    constrain(combo, {{7}, {12, 3}, {12}, {}}, {{7, 3}, {12, 7}, {12}, {3, 7, 12}});
    EXPECT_EQ(selection(combo), "111");

    Combo other(std::vector<int>{3});
    constrain(other, {{7}, {3}}, {{7, 12}, {3, 7}});
    EXPECT_EQ(selection(other), "110");
}

TEST_F(ComboTest, DrawAddsSelectableRacksUpToTheSize)
{
    srandom(7);
    EXPECT_EQ(selection(makeFacilitiesCombo(1, {}, {}, {7}, {3, 12})), "010");
    EXPECT_EQ(selection(makeFacilitiesCombo(3, {}, {}, {7}, {3, 12})), "111");
    EXPECT_EQ(selection(makeFacilitiesCombo(9, {}, {}, {7}, {3, 12})), "111");
    for (int i = 0; i < 50; ++i) {
        std::string drawn = selection(makeFacilitiesCombo(2, {}, {}, {7}, {3, 12}));
        EXPECT_TRUE(drawn == "110" || drawn == "011") << drawn;
    }
    // The constraints apply after the draw.
    EXPECT_EQ(selection(makeFacilitiesCombo(1, {{7}}, {{12}}, {7}, {3})), "011");

    // Without anything to draw the generator is left alone.
    srandom(11);
    long expected = random();
    srandom(11);
    makeFacilitiesCombo(1, {}, {}, {12}, {});
    EXPECT_EQ(random(), expected);
}

TEST_F(ComboTest, TruerandStaysWithinItsLimit)
{
    // A limit of 1 draws once.
    srandom(3);
    random();
    long second = random();
    srandom(3);
    EXPECT_EQ(truerand(1), 0);
    EXPECT_EQ(random(), second);
    std::vector<int> seen(5);
    for (int i = 0; i < 500; ++i) {
        int r = truerand(5);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 5);
        ++seen[r];
    }
    for (int count : seen)
        EXPECT_GT(count, 50);

    // Draws above the last whole multiple of the limit are drawn again: with
    // this limit about half of them are.
    const long limit = 1073741825, threshold = 2147483647 - 2147483647 % limit;
    unsigned seed = 0;
    std::vector<long> draws;
    while (draws.empty() || draws[0] <= threshold) {  // a seed whose first draw is redrawn
        srandom(++seed);
        draws.clear();
        for (int i = 0; i < 40; ++i)
            draws.push_back(random());
    }
    auto kept = std::find_if(draws.begin(), draws.end(), [&](long r) { return r <= threshold; });
    ASSERT_NE(kept, draws.end());
    srandom(seed);
    EXPECT_EQ(truerand(limit), *kept % limit);
    EXPECT_EQ(random(), *(kept + 1));
}

TEST_F(ComboTest, SamsNeedLeavesTheCallersCombinationAlone)
{
    Combo combo(std::vector<int>{3});
    EXPECT_EQ(needsSAMS(combo, {}, 7), 0);
    EXPECT_EQ(needsSAMS(combo, {12, 3}, 7), 1);
    EXPECT_EQ(needsSAMS(combo, {12}, 7), 0);
    EXPECT_EQ(selection(combo), "100");
}

TEST_F(ComboTest, StatusesByIntegerPartOthersIgnored)
{
    std::vector<int> r{99}, s, a, o, k;
    getStatus(1, conn, r, s, a, o, k);
    // Rack 40 is not in the rack table.
    EXPECT_EQ(r, (std::vector<int>{12}));
    EXPECT_EQ(s, (std::vector<int>{7}));
    EXPECT_EQ(a, (std::vector<int>{3}));
    getStatus(2, conn, r, s, a, o, k);
    EXPECT_TRUE(r.empty() && s.empty() && a.empty() && k.empty());
    EXPECT_EQ(o, (std::vector<int>{12}));
    getStatus(3, conn, r, s, a, o, k);
    EXPECT_EQ(r, (std::vector<int>{7}));
    EXPECT_EQ(k, (std::vector<int>{3}));
}

TEST_F(ComboTest, FirstProvidingRackReturnedServesSams)
{
    std::vector<int> needssams;
    int hassams = -1;
    ASSERT_TRUE(getSAMS(conn, needssams, hassams));
    EXPECT_EQ(hassams, 7);  // the primary key orders the rows
    EXPECT_EQ(needssams, (std::vector<int>{3}));
}

}  // namespace
