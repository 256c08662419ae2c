/*
 * Adds racks and other totals into one Totals by walking the resources table, whose member
 * pointers say which overall figure and which partner list each amount goes to. A new resource
 * therefore needs a table row, not new code here. The static partner list must be filled before
 * the first Totals is constructed, since its length sizes every list.
 */
#include "totals.h"

#include <algorithm>

#include "resources.h"

std::vector<std::string> Totals::partners;

BadPartnerError::BadPartnerError(std::string p) : partner(p) {}

namespace {

void requirePartners()
{
    if (Totals::partners.empty())
        throw new NoPartnersError;
}

}  // namespace

Totals::Totals()
{
    requirePartners();
    for (const Resource& resource : resources)
        (this->*resource.perPartner).assign(partners.size(), 0.0);
}

void Totals::addRack(Rack rack)
{
    requirePartners();
    // Each amount is worked out once and used twice. With partners A and B, a rack of B adds 1 to
    // count and 1 to count_partners[1].
    double amounts[numResources];
    for (int r = 0; r < numResources; ++r) {
        amounts[r] = resources[r].of(rack);
        this->*resources[r].total += amounts[r];
    }

    for (std::size_t i = 0; i < partners.size(); ++i) {
        if (partners[i] == rack.partner) {
            for (int r = 0; r < numResources; ++r)
                (this->*resources[r].perPartner)[i] += amounts[r];
            return;
        }
    }
    throw new BadPartnerError(rack.partner);
}

// other is a copy, so adding a Totals to itself doubles it correctly.
void Totals::addTotals(Totals other)
{
    requirePartners();
    for (const Resource& resource : resources) {
        this->*resource.total += other.*resource.total;
        std::vector<double>& mine = this->*resource.perPartner;
        const std::vector<double>& theirs = other.*resource.perPartner;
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
