#include "rack.h"

#include <gtest/gtest.h>

namespace {

Rack rackWithMTL(double flow, bool rfca)
{
    Rack rack;
    rack.MTL_flow = flow;
    rack.RFCA = rfca;
    rack.mod_MTL_min = 5;
    rack.mod_MTL_max = 10;
    rack.mod_MTL_RFCA_min = 1;
    rack.mod_MTL_RFCA_max = 2;
    return rack;
}

// MTL limits 5 to 10, at RFCA locations 1 to 2.
struct FlowCase { double flow; bool rfca; double expected; };
const FlowCase flowCases[] = {
    {0, false, 0},   // a loop the rack does not use stays 0
    {3, false, 5},   {12, false, 10}, {5, false, 5}, {10, false, 10}, {7.5, false, 7.5},
    {3, true, 2},    {0.5, true, 1},  {1.5, true, 1.5}, {0, true, 0},
};

TEST(RackFlow, ClampsNonZeroFlowsToTheModuleLimits)
{
    for (const FlowCase& c : flowCases)
        EXPECT_EQ(rackWithMTL(c.flow, c.rfca).calc_MTL_flow(), c.expected)
            << c.flow << (c.rfca ? " at RFCA" : "");
}

// The keep-alive flow by the same rule and the same limits, an RFCA
// location's included; the running flow stays out of it.
TEST(RackFlow, ClampsTheKeepAliveFlowLikeTheRunningFlow)
{
    for (const FlowCase& c : flowCases) {
        Rack rack = rackWithMTL(7, c.rfca);
        rack.MTL_flow_keepalive = c.flow;
        EXPECT_EQ(rack.calc_MTL_flow_keepalive(), c.expected)
            << c.flow << (c.rfca ? " at RFCA" : "");
    }
}

TEST(RackFlow, LowerLimitWinsAndNegativeFlowsAreRaised)
{
    Rack rack = rackWithMTL(-2, false);
    rack.mod_MTL_min = 0;
    EXPECT_EQ(rack.calc_MTL_flow(), 0);

    // lower limit above the upper one: below it gives it, the rest the upper
    rack.mod_MTL_min = 8;
    rack.mod_MTL_max = 4;
    rack.MTL_flow = 6;
    EXPECT_EQ(rack.calc_MTL_flow(), 8);
    rack.MTL_flow = 9;
    EXPECT_EQ(rack.calc_MTL_flow(), 4);
}

TEST(RackFlow, EachFlowUsesItsOwnLoopsLimits)
{
    Rack rack;
    rack.MTL_flow_keepalive = 3;
    rack.LTL_flow = 3;
    rack.LTL_flow_keepalive = 30;
    rack.mod_MTL_min = 4;
    rack.mod_MTL_max = 6;
    rack.mod_LTL_min = 5;
    rack.mod_LTL_max = 20;
    rack.mod_LTL_RFCA_min = 1;
    rack.mod_LTL_RFCA_max = 2;
    EXPECT_EQ(rack.calc_MTL_flow_keepalive(), 4);
    EXPECT_EQ(rack.calc_LTL_flow(), 5);
    EXPECT_EQ(rack.calc_LTL_flow_keepalive(), 20);
    rack.RFCA = true;
    EXPECT_EQ(rack.calc_LTL_flow(), 2);
    EXPECT_EQ(rack.calc_LTL_flow_keepalive(), 2);
}

TEST(RackFigures, RuntimeEnergyAndUpmassFromTheRunFigures)
{
    Rack::inclength = 180;
    Rack::middeckmass = 35;
    Rack::rack_overhead = 0.6;
    Rack rack;
    rack.cycles_per_increment = 4;
    rack.hrs_per_cycle = 25;
    rack.power = 2;
    rack.keepalive_power = 0.5;
    rack.upmass_resupply = 100;
    rack.mid_resupply = 2;
    EXPECT_EQ(rack.calc_runtime(), 100);
    EXPECT_EQ(rack.calc_energy(), 2310);  // 100 x 2 + (4320 - 100) x 0.5
    EXPECT_EQ(rack.calc_upmass(), 230);   // 1.6 x 100 + 2 x 35

    // running past the increment makes the keep-alive term negative
    rack.hrs_per_cycle = 1100;
    EXPECT_EQ(rack.calc_energy(), 4400 * 2 + (4320 - 4400) * 0.5);
}

}  // namespace
