// The stand-in evaluator's model of a combination's resource use: each
// rack's share of every resource that has an allowance, the run's
// allowances, and the verdict on one selection string.
#ifndef EVALUATOR_STANDINMODEL_H
#define EVALUATOR_STANDINMODEL_H

#include <string>
#include <vector>

// The resources that a run gives an allowance for, as totals over the
// increment (or, for the allowances, the most the increment may use).
struct Resources {
    double upmass = 0;     // launched mass, kg
    double crewtrng = 0;   // crew-training hours
    double crewtime = 0;   // crew hours over the increment
    double middecks = 0;   // middeck lockers
    double stowage = 0;    // stowage, sixteenths of a rack
    double keepalive = 0;  // keep-alive power, kW
    double energy = 0;     // kWh
    double MTL = 0;        // MTL flow times hours
    double acoustics = 0;  // hours of non-attached racks running
};

// One rack's stored figures, with the flow limits of its location.
struct RackFigures {
    std::string acronym;
    bool attached = false;  // attached payloads make no noise inside
    double cycles_per_increment = 0;
    double hrs_per_cycle = 0;
    double upmass_resupply = 0;
    double mid_resupply = 0;
    double stowage = 0;
    double power = 0;
    double keepalive_power = 0;
    double crew_training = 0;
    double crew_time = 0;
    double MTL_flow = 0;
    double MTL_flow_keepalive = 0;
    double MTL_min = 0;  // the module's limits, the RFCA ones at an RFCA location
    double MTL_max = 0;
};

// The figures of a run that the allowances and the rack shares need.
struct RunFigures {
    double inclength = 0;  // days
    double upmass = 0, bulk = 0, MLE = 0, crewtime = 0, crewtrng = 0, stowage = 0;
    double power = 0, keepalive = 0, hskpg = 0, middeckmass = 0, rack_overhead = 0;
    double MTL_total = 0;  // summed over all modules
};

// What one rack adds to a combination.
struct RackUse {
    Resources use;
    double runtime = 0;  // hours
};

// A combination's totals and which of its allowances it exceeds.
struct Verdict {
    Resources totals;
    double runtime = 0;
    Resources exceeded;  // 1 where the total lies above the allowance, else 0
    bool anyExceeded = false;
};

Resources allowancesOf(const RunFigures& run);

// A flow of 0 stays 0; any other flow is held between the module's limits.
double clampedFlow(double flow, double lo, double hi);

RackUse rackUse(const RackFigures& rack, const RunFigures& run);

// selects holds one character per rack, "1" for a selected one; its length
// must equal the number of racks.
Verdict evaluate(const std::string& selects, const std::vector<RackUse>& racks,
                 const Resources& allowances);

// The judged resources by the stems of their result columns; only some of
// them have a total column of their own in the results table.
struct JudgedResource {
    const char* stem;
    bool hasTotalColumn;
    double Resources::*figure;
};
extern const std::vector<JudgedResource> judgedResources;

// Result columns of resources without an allowance: never exceeded.
extern const std::vector<std::string> unjudgedFlagColumns;
extern const std::vector<std::string> unjudgedTotalColumns;

#endif
