// Planning inputs that the generator and the report read the same way.
#ifndef PLANNING_H
#define PLANNING_H

#include <string>
#include <vector>

#include "resultset.h"

// Decides from a constraints row's `trigger` value whether its rack is a
// trigger of the constraint.
typedef bool (*TriggerTest)(double value);

// The generator's test: the value's integer part is 1 (so 1.5 counts).
bool triggerByIntegerPart(double value);

// The report's test: the value is exactly 1 (so 1.5 does not count).
bool triggerExactlyOne(double value);

// The constraint lists of run idx, read on conn. For each `runcons` row of
// the run whose name has `constraints` rows, in the order the server returns
// them: one entry in triggers (the racks whose `trigger` passes isTrigger)
// and one in constraints (all its racks, triggers included), rows in the
// order they arrive. A name without rows gets no entry. Both lists are
// emptied first.
void getConstraints(int idx, Connection& conn, std::vector<std::vector<int>>& triggers,
                    std::vector<std::vector<int>>& constraints, TriggerTest isTrigger);

// The tables of the planning database that the suite reads.
const std::vector<std::string>& planningTables();

// The `outputfield` of every `sums` row, in the order the server returns
// them: the stems of the extra result-column pairs.
std::vector<std::string> getSumsStems(Connection& conn);

// The result-column pair of a stem in a results table: the resource's total
// and its exceeded flag.
std::string totalColumn(const std::string& stem);     // stem + "_ttl"
std::string exceededColumn(const std::string& stem);  // stem + "_xcd"

#endif
