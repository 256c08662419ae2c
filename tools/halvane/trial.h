// What the server judges before a run drops its earlier results table: the
// name, the engine, the user's rights and the new table itself. Each
// refusal ends the run with the earlier table as it was.
#ifndef HALVANE_TRIAL_H
#define HALVANE_TRIAL_H

#include <string>
#include <vector>

#include "halvane.h"
#include "resultset.h"

// The message when tblname would replace a planning table (one line,
// without its line feed), or "". conn reaches the planning database,
// outputconn the output database.
std::string planningTableProblem(Connection& conn, Connection& outputconn,
                                 const std::string& tblname);

// Ends the run unless the server offers InnoDB.
void requireInnoDB(Connection& outputconn);

// Ends the run with the server's refusal unless the user holds the rights
// the run's statements need on its results table; stems are the extra
// column pairs, a the racks every combination selects.
void requireRights(const RunParams& params, const std::vector<std::string>& stems,
                   const std::vector<int>& a, Connection& outputconn);

// Has the server make the new table, its extra columns and one insert as a
// temporary table of the run's own name, dropped again at once; a refusal
// ends the run. A user who may not make temporary tables skips the trial.
void tryResultsTable(const RunParams& params, const std::vector<std::string>& stems,
                     const std::vector<int>& a, Connection& outputconn);

#endif
