/*
 * Adds up the figures of racks, overall and split by partner, through a table of member pointers,
 * so that one loop serves every figure. Totals::partners is shared by all objects and sets the
 * length and order of the per-partner lists, so it must be filled before the first Totals is made
 * and keep its order while totals are in use. The operators all end in addRack or addTotals.
 */
#include "totals.h"

#include <algorithm>

std::vector<std::string> Totals::partners;

BadPartnerError::BadPartnerError(std::string p) : partner(p) {}

namespace {

const int numFigures = 10;

// Each overall figure with the list that splits it by partner.
struct Figure {
    double Totals::*overall;
    std::vector<double> Totals::*perPartner;
};

// addRack pairs its amounts with these rows by index: row 2 is count, and amounts[2] is 1. A row
// added or moved here needs the same change there.
const Figure figures[numFigures] = {
    {&Totals::upmass, &Totals::upmass_partners},
    {&Totals::crewtrng, &Totals::crewtrng_partners},
    {&Totals::count, &Totals::count_partners},
    {&Totals::middecks, &Totals::middecks_partners},
    {&Totals::stowage, &Totals::stowage_partners},
    {&Totals::keepalive, &Totals::keepalive_partners},
    {&Totals::MTL, &Totals::MTL_partners},
    {&Totals::acoustics, &Totals::acoustics_partners},
    {&Totals::energy, &Totals::energy_partners},
    {&Totals::crewtime, &Totals::crewtime_partners},
};

void requirePartners()
{
    // Thrown as a pointer, so a handler has to catch NoPartnersError*, not the object.
    if (Totals::partners.empty())
        throw new NoPartnersError;
}

}  // namespace

Totals::Totals()
{
    requirePartners();
    for (const Figure& figure : figures)
        (this->*figure.perPartner).assign(partners.size(), 0.0);
}

void Totals::addRack(Rack rack)
{
    requirePartners();
    double runtime = rack.calc_runtime();
    // What this rack adds to each figure, in the order of figures; an
    // attached payload adds no acoustics.
    const double amounts[numFigures] = {
        rack.calc_upmass(),
        rack.crew_training,
        1,
        rack.mid_resupply,
        rack.stowage,
        rack.keepalive_power,
        (Rack::inclength * 24 - runtime) * rack.calc_MTL_flow_keepalive() +
            rack.calc_MTL_flow() * runtime,
        runtime,
        rack.calc_energy(),
        rack.crew_time,
    };
    auto adds = [&](int f) { return figures[f].overall != &Totals::acoustics || !rack.attached; };

    for (int f = 0; f < numFigures; ++f)
        if (adds(f))
            this->*figures[f].overall += amounts[f];

    // With partners {"A", "B"}, a rack of "B" adds to index 1 of each list. The first match
    // returns, so leaving the loop means the partner is not listed.
    for (std::size_t i = 0; i < partners.size(); ++i) {
        if (partners[i] == rack.partner) {
            for (int f = 0; f < numFigures; ++f)
                if (adds(f))
                    (this->*figures[f].perPartner)[i] += amounts[f];
            return;
        }
    }
    throw new BadPartnerError(rack.partner);
}

// other is a copy, so an object can be added to itself: the amounts read are those from before the
// addition.
void Totals::addTotals(Totals other)
{
    requirePartners();
    for (const Figure& figure : figures) {
        this->*figure.overall += other.*figure.overall;
        std::vector<double>& mine = this->*figure.perPartner;
        const std::vector<double>& theirs = other.*figure.perPartner;
        // Lists of one run all have the partner list's length; never step past one.
        std::size_t shared = std::min({partners.size(), mine.size(), theirs.size()});
        for (std::size_t i = 0; i < shared; ++i)
            mine[i] += theirs[i];
    }
}

Totals Totals::operator+=(const Rack& rack)
{
    addRack(rack);
    return *this;
}

Totals Totals::operator+=(const Totals& other)
{
    addTotals(other);
    return *this;
}

Totals Totals::operator+(const Rack& rack) const
{
    // The sum is built in a copy, which leaves this object unchanged.
    Totals sum(*this);
    sum.addRack(rack);
    return sum;
}

Totals Totals::operator+(const Totals& other) const
{
    Totals sum(*this);
    sum.addTotals(other);
    return sum;
}
