// The resources a run's combinations are totalled in, once for the report's
// totals and percentages and for the stand-in evaluator's verdicts, so that
// both judge the same figures against the same allowances.
#ifndef KELVORY_RESOURCES_H
#define KELVORY_RESOURCES_H

#include <vector>

#include "rack.h"
#include "structs.h"
#include "totals.h"

struct Resource {
    const char* stem;         // stem of its result columns; null for the count
    bool hasTotalColumn;      // the results table holds stem_ttl as well as stem_xcd
    double Totals::*total;    // the overall figure
    std::vector<double> Totals::*perPartner;  // the figure split by partner
    double Average::*average; // the report's percentage
    double Run::*allowance;   // what the total is held against; null for the count
    double (*of)(const Rack& rack);  // what one selected rack adds
};

// Every resource, in the order of the rows of the report's resources table.
const int numResources = 10;
extern const Resource resources[numResources];

#endif
