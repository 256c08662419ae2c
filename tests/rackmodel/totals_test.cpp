/*
 * Checks how Totals sums the figures of racks, overall and in one list per figure with an entry
 * for each partner. The partner names and the rack constants are static, so SetUp must fill them
 * before a Totals is made, and TearDown empties the names again. A sample rack with hand-computed
 * results goes in through addRack, += and +, and the failures are caught as exceptions thrown by
 * pointer.
 */
#include "totals.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class TotalsTest : public ::testing::Test {
protected:
    // An increment of 180 days is 4320 hours; the overhead of 0.6 multiplies resupply upmass by
    // 1.6.
    void SetUp() override
    {
        Totals::partners = {"NASA", "ESA", "JAXA"};
        Rack::inclength = 180;
        Rack::middeckmass = 35;
        Rack::rack_overhead = 0.6;
    }
    void TearDown() override { Totals::partners.clear(); }

    // Runs 10 hours at a clamped running flow of 2 and keep-alive flow of 1.
    static Rack rack(const std::string& partner, bool attached = false)
    {
        Rack r;
        r.partner = partner;
        r.attached = attached;
        r.cycles_per_increment = 2;
        r.hrs_per_cycle = 5;
        r.MTL_flow = 3;             // clamped down to 2
        r.MTL_flow_keepalive = 0.5; // clamped up to 1
        r.mod_MTL_min = 1;
        r.mod_MTL_max = 2;
        r.upmass_resupply = 100;
        r.mid_resupply = 2;
        r.stowage = 3;
        r.power = 2;
        r.keepalive_power = 0.5;
        r.crew_training = 7;
        r.crew_time = 11;
        return r;
    }

    // Member pointers let one loop visit all ten partner lists; their order must match the arrays
    // expected and overall in the test of a single rack.
    static std::vector<double> Totals::*const lists[10];
};

std::vector<double> Totals::*const TotalsTest::lists[10] = {
    &Totals::upmass_partners,    &Totals::crewtrng_partners, &Totals::count_partners,
    &Totals::middecks_partners,  &Totals::stowage_partners,  &Totals::keepalive_partners,
    &Totals::MTL_partners,       &Totals::acoustics_partners, &Totals::energy_partners,
    &Totals::crewtime_partners};

TEST_F(TotalsTest, StartsAtZeroWithOneEntryPerPartner)
{
    Totals t;
    for (double field : {t.upmass, t.crewtrng, t.count, t.middecks, t.stowage, t.keepalive,
                         t.MTL, t.acoustics, t.energy, t.crewtime})
        EXPECT_EQ(field, 0);
    for (auto list : lists)
        EXPECT_EQ(t.*list, std::vector<double>(3, 0.0));
}

TEST_F(TotalsTest, OneRackAddsItsFiguresOverallAndToItsPartnerOnly)
{
    Totals t;
    t.addRack(rack("ESA"));
    // With 10 running hours out of 4320, upmass is 1.6 x 100 + 2 x 35 = 230, MTL is 10 x 2 + 4310
    // x 1 = 4330 and energy is 10 x 2 + 4310 x 0.5 = 2175. Acoustics are the 10 running hours.
    const double expected[10] = {230, 7, 1, 2, 3, 0.5, 4330, 10, 2175, 11};
    const double overall[10] = {t.upmass, t.crewtrng, t.count, t.middecks, t.stowage,
                                t.keepalive, t.MTL, t.acoustics, t.energy, t.crewtime};
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(overall[f], expected[f]) << "figure " << f;
        EXPECT_EQ(t.*lists[f], (std::vector<double>{0, expected[f], 0})) << "figure " << f;
    }
}

TEST_F(TotalsTest, AttachedRackAddsNoAcoustics)
{
    Totals t;
    t.addRack(rack("NASA", true));
    EXPECT_EQ(t.acoustics, 0);
    EXPECT_EQ(t.acoustics_partners[0], 0);
    EXPECT_EQ(t.MTL, 4330);
    EXPECT_EQ(t.count_partners[0], 1);
}

TEST_F(TotalsTest, PartnerMustMatchByteForByte)
{
    for (std::string partner : {"esa", "ESA ", "", "Unknown"}) {
        Totals t;
        std::unique_ptr<BadPartnerError> error;
        try {
            t.addRack(rack(partner));
        } catch (BadPartnerError* e) {
            // The error is thrown as a pointer, so the catcher owns it and the unique_ptr frees
            // it.
            error.reset(e);
        }
        ASSERT_TRUE(error) << '"' << partner << '"';
        EXPECT_EQ(error->partner, partner);
        // the overall figures took the rack, no partner list did
        EXPECT_EQ(t.count, 1);
        EXPECT_EQ(t.MTL, 4330);
        for (auto list : lists)
            EXPECT_EQ(t.*list, std::vector<double>(3, 0.0));
    }
}

TEST_F(TotalsTest, OperatorsAddToTheLeftOrToACopy)
{
    Totals a;
    Totals returned = (a += rack("JAXA"));
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(returned.count, 1);
    EXPECT_EQ(returned.count_partners, a.count_partners);

    Totals b;
    b += rack("NASA");
    // Attached, so it raises the count but not the acoustics: the sum below is 10 for JAXA plus 10
    // for the first NASA rack.
    b += rack("NASA", true);
    Totals sum = a + b;
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 2);
    EXPECT_EQ(sum.count, 3);
    EXPECT_EQ(sum.count_partners, (std::vector<double>{2, 0, 1}));
    EXPECT_EQ(sum.acoustics, 20);
    EXPECT_EQ(sum.acoustics_partners, (std::vector<double>{10, 0, 10}));

    Totals plusRack = a + rack("ESA");
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(plusRack.count_partners, (std::vector<double>{0, 1, 1}));

    Totals zero;
    Totals before = sum;
    sum += zero;
    EXPECT_EQ(sum.MTL, before.MTL);
    EXPECT_EQ(sum.MTL_partners, before.MTL_partners);
}

TEST_F(TotalsTest, EveryOperationNeedsPartners)
{
    // Both are made while partners are still set, since construction itself fails without them.
    Totals t;
    Totals other;
    Totals::partners.clear();
    auto expectNoPartners = [](const std::function<void()>& operation) {
        std::unique_ptr<NoPartnersError> error;
        try {
            operation();
        } catch (NoPartnersError* e) {
            error.reset(e);
        }
        EXPECT_TRUE(error);
    };
    expectNoPartners([] { Totals none; });
    expectNoPartners([&] { t.addRack(rack("NASA")); });
    expectNoPartners([&] { t.addTotals(other); });
    // Unlike an unmatched partner, an empty partner list is noticed before the overall figures
    // change.
    EXPECT_EQ(t.count, 0);
}

}  // namespace
