#include <gtest/gtest.h>

#include "standinmodel.h"

namespace {

// An attached payload, so that it makes no noise, running 5 hours a cycle.
Rack smallRack(double upmass, double crewtime, double cycles)
{
    Rack rack;
    rack.attached = true;
    rack.upmass_resupply = upmass;  // no overhead in these runs
    rack.crew_time = crewtime;
    rack.cycles_per_increment = cycles;
    rack.hrs_per_cycle = 5;
    return rack;
}

class StandinModel : public testing::Test {
protected:
    void SetUp() override
    {
        Totals::partners = {""};
        Rack::rack_overhead = 0;
    }
    void TearDown() override { Totals::partners.clear(); }
};

}  // namespace

TEST_F(StandinModel, OnlyATotalAboveItsAllowanceIsExceeded)
{
    std::vector<Rack> racks = {smallRack(60, 4, 2), smallRack(40, 3, 1)};
    ::Run run;  // the fixture has a Run of its own
    run.upmass = 100;   // reached exactly by both racks
    run.crewtime = 6;   // passed by both racks
    run.acoustics = 0;  // neither rack makes noise
    Totals both;
    both += racks[0];
    both += racks[1];
    for (const Resource& resource : judgedResources()) {
        std::string stem = resource.stem;
        EXPECT_EQ(exceeds(both, run, resource), stem == "crewtime") << stem;
    }
    EXPECT_TRUE(exceedsAny(both, run));

    Totals first;
    first += racks[0];
    EXPECT_FALSE(exceedsAny(first, run));
    EXPECT_FALSE(exceedsAny(Totals(), run));
}

TEST_F(StandinModel, RuntimeAddsUpTheSelectedRacksOnly)
{
    std::vector<Rack> racks = {smallRack(0, 0, 2), smallRack(0, 0, 1), smallRack(0, 0, 4)};
    EXPECT_DOUBLE_EQ(runtimeOf("101", racks), 30);
    EXPECT_DOUBLE_EQ(runtimeOf("1x1", racks), 30);
    EXPECT_DOUBLE_EQ(runtimeOf("000", racks), 0);
}
