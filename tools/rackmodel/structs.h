// Records shared by kelvory's units.
#ifndef KELVORY_STRUCTS_H
#define KELVORY_STRUCTS_H

#include <string>

// One run's parameters and its allowances for the increment.
struct Run {
    int idx = 0;             // runs.idx
    int min = 0;             // fewest racks selected
    int max = 0;             // most racks selected
    int numcombos = 0;       // combinations generated per selection size
    double inclength = 0;    // increment length, days
    std::string tblname;     // the run's results table in the output database
    double crewtrng = 0;     // crew-training hours
    double middecks = 0;     // middeck lockers
    double stowage = 0;      // stowage
    double keepalive = 0;    // keep-alive power, kW
    double MTL = 0;          // MTL flow times hours over the increment
    double acoustics = 0;    // hours of rack running
    double energy = 0;       // kWh
    double crewtime = 0;     // crew hours over the increment
    double upmass = 0;       // launched upmass, kg
};

// Percentages of the allowances used (overall) or shares of a resource
// (per partner). count stands second here, third in Totals.
struct Average {
    double upmass = 0;
    double count = 0;
    double crewtrng = 0;
    double middecks = 0;
    double stowage = 0;
    double keepalive = 0;
    double MTL = 0;
    double acoustics = 0;
    double energy = 0;
    double crewtime = 0;
};

#endif
