// halvane's own pieces: the run's planning inputs, the refusals made before
// the results table is touched, and the random draw of one combination.
#ifndef HALVANE_HALVANE_H
#define HALVANE_HALVANE_H

#include <string>
#include <vector>

#include "combo.h"
#include "resultset.h"

typedef std::vector<std::vector<int>> RackLists;

// The racks of run idx by selection status 0 to 4, each in ascending rack
// number; other statuses are ignored. A run without rows ends the process.
void getStatus(int idx, Connection& conn, std::vector<int>& r, std::vector<int>& s,
               std::vector<int>& a, std::vector<int>& o, std::vector<int>& k);

// The racks that need SAMS and the one that provides it; false when no rack
// provides it.
bool getSAMS(Connection& conn, std::vector<int>& needssams, int& hassams);

// The run's row of `runs`.
struct RunParams {
    int min = 0;
    int max = 0;
    int numcombos = 0;
    std::string tblname;
    bool sams = false;
};

// Reads the run's row; a run without one ends the process.
RunParams getRunParams(int idx, Connection& conn);

// The message of the first limit check that fails (one line, without its
// line feed), or "".
std::string limitProblem(int min, int max, std::size_t always, std::size_t selectable);

// What makes a run impossible to generate safely: the message of the first
// problem found (one line, without its line feed), or "". statuses holds the
// five status lists.
std::string inputProblem(const RunParams& params, const std::vector<int>& racknumbers,
                         const RackLists& statuses, const RackLists& constraints);

// One random combination of size racks: a, then racks drawn from selectable,
// then what the constraints add.
Combo makeFacilitiesCombo(int size, RackLists triggers, RackLists constraints, std::vector<int> a,
                          std::vector<int> selectable);

// Selects every rack of a constraint one of whose triggers is selected, in
// one pass in list order.
void constrain(Combo& combo, const RackLists& triggers, const RackLists& constraints);

// A uniform random number from 0 to limit - 1 (limit 1 or more).
int truerand(int limit);

// 1 when combo selects a rack that needs SAMS, else 0; combo is a copy.
int needsSAMS(Combo combo, std::vector<int> needssams, int hassams);

// Inserts numcombos random combinations for every selection size from the
// run's minimum to its maximum into its results table, through outputdb;
// each says whether it needs SAMS where the run asks.
void generate(const RunParams& params, const RackLists& triggers, const RackLists& constraints,
              const std::vector<int>& a, const std::vector<int>& selectable,
              const std::vector<int>& needssams, int hassams, ResultSet& outputdb);

#endif
