// Resource use of one rack selection, overall and split by partner.
#ifndef KELVORY_TOTALS_H
#define KELVORY_TOTALS_H

#include <string>
#include <vector>

#include "rack.h"

// Totals::partners is empty: there is nothing to file a rack under.
class NoPartnersError {};

// A rack's partner matches no entry of Totals::partners.
class BadPartnerError {
public:
    explicit BadPartnerError(std::string p);
    std::string partner;  // the rack's partner text
};

// Both errors are thrown as pointers to objects allocated for the throw;
// the handler owns the object.
class Totals {
public:
    Totals();  // all zero, one zero per partner; throws NoPartnersError*

    void addRack(Rack rack);       // throws NoPartnersError*, BadPartnerError*
    void addTotals(Totals other);  // throws NoPartnersError*

    Totals operator+=(const Rack& rack);      // adds; returns a copy of the sum
    Totals operator+=(const Totals& other);   // adds; returns a copy of the sum
    Totals operator+(const Rack& rack) const;     // the sum; this one unchanged
    Totals operator+(const Totals& other) const;  // the sum; this one unchanged

    double upmass = 0;
    double crewtrng = 0;
    double count = 0;
    double middecks = 0;
    double stowage = 0;
    double keepalive = 0;
    double MTL = 0;
    double acoustics = 0;
    double energy = 0;
    double crewtime = 0;

    // Element i belongs to partners[i].
    std::vector<double> upmass_partners;
    std::vector<double> crewtrng_partners;
    std::vector<double> count_partners;
    std::vector<double> middecks_partners;
    std::vector<double> stowage_partners;
    std::vector<double> keepalive_partners;
    std::vector<double> MTL_partners;
    std::vector<double> acoustics_partners;
    std::vector<double> energy_partners;
    std::vector<double> crewtime_partners;

    // Every partner text of the racks table, each byte-distinct text once,
    // in the order the server listed them; filled once per run.
    static std::vector<std::string> partners;
};

#endif
