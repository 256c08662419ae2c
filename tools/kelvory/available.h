// Whether a rack can be part of any combination of a run: decided from the
// racks' selection statuses and the run's constraint lists.
#ifndef KELVORY_AVAILABLE_H
#define KELVORY_AVAILABLE_H

#include <string>
#include <vector>

#include "resultset.h"

// rackdata holds one row per rack of the run (columns acronym, idx, status),
// as the report's selection query returns them; every function below moves
// only its own copy's cursor.

// True when the rack named can be selected in the run. A status-3 rack is
// possible only through a constraint that includes it and has a trigger rack
// whose status is not 3. A name without a row ends the program.
bool available(ResultSet rackdata, std::vector<std::vector<int>> constraints,
               std::vector<std::vector<int>> triggers, std::string name);

// The status of the first row with this acronym, or -1 when none has it.
int rackStatus(ResultSet rackdata, const std::string& name);

// The status of the first row with this rack number, or -1 when none has it.
int rackStatus(ResultSet rackdata, int idx);

#endif
