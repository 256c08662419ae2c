/*
 * Checks the way from selection strings to the printed resource table: the chosen racks are added
 * up, calcAverages turns the sums into percentages, and writePartnerTable prints them as
 * PostScript columns. calcAverages returns the partners' shares and fills its last argument with
 * the usage against the allowances. The writer takes only a stream and reads the globals averages
 * and allusage, so a test stores both before calling it.
 */
#include "boxbuild.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support.h"

namespace {

class PartnerTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order fixes the index in per-partner vectors: NASA 0, ESA 1. The parentheses in the
        // second name make its table heading need escaping.
        Totals::partners = {"NASA", "ESA (Europe)"};
        Rack::inclength = 180;
        Rack::middeckmass = 35;
        // Adds 60 % to a rack's own upmass, so 100 counts as 160, 50 as 80 and 25 as 40.
        Rack::rack_overhead = 0.6;
        // Allowances for one combination; calcAverages multiplies them by the number of
        // combinations, so two give an upmass of 1300.
        run.upmass = 650;
        run.crewtrng = 100;
        run.crewtime = 900;
        run.energy = 10000;
        run.middecks = 10;
        run.stowage = 32;
        run.keepalive = 4;
        run.MTL = 50000;
        run.acoustics = 73440;
    }
    void TearDown() override
    {
        // These three outlive the fixture object, so they are emptied to keep one test's results
        // from the next.
        Totals::partners.clear();
        averages.clear();
        allusage = Average();
    }

    static Rack rack(const std::string& partner, double upmass, bool attached = false)
    {
        Rack r;
        r.partner = partner;
        r.attached = attached;
        r.upmass_resupply = upmass;
        r.cycles_per_increment = 10;
        r.hrs_per_cycle = 3;
        r.crew_time = 5;
        return r;
    }

    std::vector<Rack> racks = {rack("NASA", 100), rack("ESA (Europe)", 50, true),
                               rack("NASA", 25, true)};
    ::Run run;
};

TEST_F(PartnerTableTest, TotalsFollowTheSelectionStrings)
{
    std::vector<Totals> sums = calcTotals(racks, {"110", "000", "011"});
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_EQ(sums[0].count, 2);
    EXPECT_EQ(sums[0].count_partners, (std::vector<double>{1, 1}));
    EXPECT_EQ(sums[1].count, 0);  // an empty selection still counts
    EXPECT_EQ(sums[2].upmass_partners, (std::vector<double>{40, 80}));
    EXPECT_EQ(sums[2].acoustics, 0);
}

TEST_F(PartnerTableTest, WrongSizeSelectionEndsTheRun)
{
    for (auto data : {std::vector<std::string>{"11"}, {"110", "10"}, {"1100"}}) {
        // A bad length ends the process, so each case runs in a child; the second case shows that
        // later strings are checked too.
        Outcome outcome = runInChild([&] { calcTotals(racks, data); });
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "Selection string is the wrong size. Possible data corruption?\n");
    }
}

TEST_F(PartnerTableTest, AveragesAgainstTheAllowancesAndSharesPerPartner)
{
    std::vector<Average> shares = calcAverages(sumTotals(racks, {"110", "011"}), 2, run, allusage);
    // upmass: (160 + 80 + 80 + 40) / (2 x 650) x 100
    EXPECT_DOUBLE_EQ(allusage.upmass, 360.0 / 1300 * 100);
    EXPECT_EQ(allusage.count, 100);
    // Four selections at 5 each, against 900 for each of the two combinations.
    EXPECT_DOUBLE_EQ(allusage.crewtime, 20.0 / 1800 * 100);
    // 10 cycles x 3 hours for the one unattached rack, which is picked once.
    EXPECT_DOUBLE_EQ(allusage.acoustics, 30.0 / (2 * 73440) * 100);
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_DOUBLE_EQ(shares[0].upmass, 200.0 / 360 * 100);
    EXPECT_DOUBLE_EQ(shares[0].count, 50);
    EXPECT_EQ(shares[0].acoustics, 100);  // only NASA's first rack is not attached
    EXPECT_EQ(shares[1].acoustics, 0);
    EXPECT_EQ(shares[0].stowage, 0);      // nobody uses stowage
    for (double Average::*field : {&Average::upmass, &Average::count, &Average::crewtime})
        EXPECT_NEAR(shares[0].*field + shares[1].*field, 100, 1e-9);
}

TEST_F(PartnerTableTest, NoCombinationOrNoAllowance)
{
    // Without combinations usage and allowance are both 0, and 0 / 0 gives NaN; the total count is
    // still 100 and the shares are 0.
    std::vector<Average> shares = calcAverages(Totals(), 0, run, allusage);
    EXPECT_EQ(allusage.count, 100);
    EXPECT_TRUE(std::isnan(allusage.upmass));
    EXPECT_TRUE(std::isnan(allusage.crewtime));
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[1].upmass, 0);

    run.upmass = 0;
    run.crewtime = -900;
    calcAverages(sumTotals(racks, {"100"}), 1, run, allusage);
    EXPECT_TRUE(std::isinf(allusage.upmass));
    EXPECT_DOUBLE_EQ(allusage.crewtime, -5.0 / 900 * 100);
    EXPECT_EQ(allusage.MTL, 0);  // a resource nobody uses, against a positive allowance
}

TEST_F(PartnerTableTest, WritesTotalAndPartnerColumns)
{
    averages = calcAverages(sumTotals(racks, {"110", "011"}), 2, run, allusage);
    // In the Total column NaN is printed as 0 but infinity as inf; a NaN in a partner column is
    // printed as it is.
    allusage.stowage = std::nan("");
    allusage.upmass = 1.0 / 0.0;
    averages[1].keepalive = std::nan("");
    std::ostringstream out;
    writePartnerTable(out);
    EXPECT_EQ(numPartners(), 2);
    EXPECT_EQ(out.str(),
              "RESOURCESX TEXTCELL add RESOURCESY 1 (Total) [\n"
              "(100)\n(0)\n(0)\n(inf)\n(0)\n(0)\n(0)\n(0.0204248)\n(0)\n(1.11111)\n"
              "] tableColumn\n\n"
              "RESOURCESX TEXTCELL add NUMBERCELL 1 mul add RESOURCESY 1 (NASA) [\n"
              "(50)\n(0)\n(0)\n(55.5556)\n(0)\n(0)\n(0)\n(100)\n(0)\n(50)\n"
              "] tableColumn\n\n"
              "RESOURCESX TEXTCELL add NUMBERCELL 2 mul add RESOURCESY 1 (ESA \\(Europe\\)) [\n"
              "(50)\n(0)\n(0)\n(44.4444)\n(0)\n(nan)\n(0)\n(0)\n(0)\n(50)\n"
              "] tableColumn\n\n");
}

TEST_F(PartnerTableTest, EmptyAnalysisGivesTotalOfHundredAndZeros)
{
    averages = calcAverages(Totals(), 0, run, allusage);
    std::ostringstream out;
    writePartnerTable(out);
    std::string text = out.str();
    // Compares the Total column alone, where the NaN percentages come out as 0.
    EXPECT_EQ(text.substr(0, text.find("] tableColumn")),
              "RESOURCESX TEXTCELL add RESOURCESY 1 (Total) [\n(100)\n" +
                  [] { std::string zeros; for (int i = 0; i < 9; ++i) zeros += "(0)\n"; return zeros; }());
    EXPECT_EQ(text.find("(nan)"), std::string::npos);
}

}  // namespace
