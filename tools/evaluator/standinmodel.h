// The stand-in evaluator's verdict on one combination: the rack model's
// totals held against the run's allowances, resource by resource.
#ifndef EVALUATOR_STANDINMODEL_H
#define EVALUATOR_STANDINMODEL_H

#include <string>
#include <vector>

#include "rack.h"
#include "resources.h"
#include "structs.h"
#include "totals.h"

// The resources that the run gives an allowance for, in the order of the
// report's rows.
const std::vector<Resource>& judgedResources();

// Result columns of resources without an allowance: never exceeded, and
// their totals are not modelled.
extern const std::vector<std::string> unjudgedFlagColumns;
extern const std::vector<std::string> unjudgedTotalColumns;

// A total is exceeded only when it lies above its allowance.
bool exceeds(const Totals& totals, const Run& run, const Resource& resource);
bool exceedsAny(const Totals& totals, const Run& run);

// Hours that the selected racks run in the increment, added up.
double runtimeOf(const std::string& selects, const std::vector<Rack>& racks);

#endif
