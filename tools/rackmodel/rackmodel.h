// A run as the rack model reads it from the planning database, and the
// totals of its selection strings.
#ifndef RACKMODEL_RACKMODEL_H
#define RACKMODEL_RACKMODEL_H

#include <cstddef>
#include <string>
#include <vector>

#include "rack.h"
#include "resultset.h"
#include "structs.h"
#include "totals.h"

// The run's row of `runs`, the cursor on it: the one statement that reads
// the row whole.
ResultSet loadRun(Connection& conn, int runidx);

// Reads the run's allowances into run, sets the Rack statics, loads every
// rack in ascending idx order into racks and fills Totals::partners.
void getParams(Connection& conn, Run& run, int runidx, std::vector<Rack>& racks);

// Ends the process with the wrong-size message unless selects holds one
// character per rack.
void requireOneCharacterPerRack(const std::string& selects, std::size_t numracks);

// One Totals per selection string; a string whose length is not the number
// of racks ends the process with a message and status 1.
std::vector<Totals> calcTotals(const std::vector<Rack>& racks,
                               const std::vector<std::string>& data);

// The Totals of every selection string added up, string by string in their
// order, without keeping each string's; the same wrong-size check.
Totals sumTotals(const std::vector<Rack>& racks, const std::vector<std::string>& data);

#endif
