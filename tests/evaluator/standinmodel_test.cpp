#include <gtest/gtest.h>

#include "standinmodel.h"

namespace {

RunFigures sampleRun()
{
    RunFigures run;
    run.inclength = 180;
    run.middeckmass = 35;
    run.rack_overhead = 0.6;
    return run;
}

}  // namespace

TEST(StandinModel, FlowsStayZeroOrWithinTheModuleLimits)
{
    struct Case { double flow, lo, hi, expected; };
    for (Case c : {Case{0, 5, 10, 0}, Case{3, 5, 10, 5}, Case{12, 5, 10, 10}, Case{5, 5, 10, 5},
                   Case{10, 5, 10, 10}, Case{-2, 0, 10, 0}, Case{7, 9, 4, 9}, Case{12, 9, 4, 4}})
        EXPECT_EQ(clampedFlow(c.flow, c.lo, c.hi), c.expected)
            << c.flow << " within " << c.lo << ".." << c.hi;
}

TEST(StandinModel, RackSharesFollowTheRackFigures)
{
    RackFigures rack;
    rack.cycles_per_increment = 10;
    rack.hrs_per_cycle = 10;
    rack.power = 2;
    rack.keepalive_power = 0.5;
    rack.upmass_resupply = 100;
    rack.mid_resupply = 2;
    rack.MTL_flow = 2;
    rack.MTL_flow_keepalive = 1;
    rack.MTL_min = 1;
    rack.MTL_max = 5;
    rack.crew_training = 7;
    rack.crew_time = 9;
    rack.stowage = 3;
    RackUse added = rackUse(rack, sampleRun());
    EXPECT_DOUBLE_EQ(added.runtime, 100);
    EXPECT_DOUBLE_EQ(added.use.energy, 100 * 2 + (4320 - 100) * 0.5);
    EXPECT_DOUBLE_EQ(added.use.upmass, 230);
    EXPECT_DOUBLE_EQ(added.use.MTL, (4320 - 100) * 1 + 2 * 100);
    EXPECT_DOUBLE_EQ(added.use.acoustics, 100);
    EXPECT_DOUBLE_EQ(added.use.middecks, 2);
    EXPECT_DOUBLE_EQ(added.use.crewtrng, 7);
    EXPECT_DOUBLE_EQ(added.use.crewtime, 9);
    EXPECT_DOUBLE_EQ(added.use.stowage, 3);
    EXPECT_DOUBLE_EQ(added.use.keepalive, 0.5);

    rack.attached = true;
    EXPECT_DOUBLE_EQ(rackUse(rack, sampleRun()).use.acoustics, 0);
}

TEST(StandinModel, AllowancesComeFromTheRunRow)
{
    RunFigures run = sampleRun();
    run.upmass = 900;
    run.bulk = 250;
    run.crewtime = 35;
    run.crewtrng = 120;
    run.MLE = 20;
    run.stowage = 2;
    run.keepalive = 1;
    run.hskpg = 1.5;
    run.power = 10;
    run.MTL_total = 1000;
    Resources allowed = allowancesOf(run);
    EXPECT_DOUBLE_EQ(allowed.upmass, 650);
    EXPECT_DOUBLE_EQ(allowed.crewtime, 900);
    EXPECT_DOUBLE_EQ(allowed.crewtrng, 120);
    EXPECT_DOUBLE_EQ(allowed.middecks, 20);
    EXPECT_DOUBLE_EQ(allowed.stowage, 32);
    EXPECT_DOUBLE_EQ(allowed.keepalive, -0.5);
    EXPECT_DOUBLE_EQ(allowed.energy, 43200);
    EXPECT_DOUBLE_EQ(allowed.MTL, 4320000);
    EXPECT_DOUBLE_EQ(allowed.acoustics, 4320 * 17);

    run.inclength = 2;
    EXPECT_DOUBLE_EQ(allowancesOf(run).acoustics, 816);
}

TEST(StandinModel, ACombinationExceedsOnlyWhatLiesAboveItsAllowance)
{
    RackUse first, second;
    first.runtime = 10;
    first.use.upmass = 60;
    first.use.crewtime = 4;
    second.runtime = 5;
    second.use.upmass = 40;
    second.use.crewtime = 3;
    Resources allowed;
    allowed.upmass = 100;   // reached exactly by both racks
    allowed.crewtime = 6;   // passed by both racks
    allowed.acoustics = 0;  // nobody makes noise
    std::vector<RackUse> racks = {first, second};

    Verdict both = evaluate("11", racks, allowed);
    EXPECT_DOUBLE_EQ(both.totals.upmass, 100);
    EXPECT_DOUBLE_EQ(both.runtime, 15);
    EXPECT_EQ(both.exceeded.upmass, 0);
    EXPECT_EQ(both.exceeded.crewtime, 1);
    EXPECT_EQ(both.exceeded.acoustics, 0);
    EXPECT_TRUE(both.anyExceeded);

    Verdict one = evaluate("1x", racks, allowed);  // only "1" selects
    EXPECT_DOUBLE_EQ(one.totals.upmass, 60);
    EXPECT_FALSE(one.anyExceeded);

    EXPECT_FALSE(evaluate("00", racks, allowed).anyExceeded);
}
