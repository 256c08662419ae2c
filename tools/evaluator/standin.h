// The stand-in evaluator's run: its command line, its reading of a results
// table and the writing of its verdicts there.
#ifndef EVALUATOR_STANDIN_H
#define EVALUATOR_STANDIN_H

#include <string>
#include <vector>

#include "rack.h"
#include "resultset.h"
#include "settings.h"
#include "structs.h"
#include "totals.h"


struct StandInSettings {
    int run = 0;
    ConnectionSettings connection;
};

// The rows of a results table: row numbers and their selection strings.
struct Combinations {
    std::vector<int> idx;
    std::vector<std::string> selects;
};

// The run number and every setting, or every default; any other count of
// words, or a run number that is not one, ends the run with a message.
StandInSettings commandLineSettings(int argc, char** argv);

// Every row of the results table tblname, in ascending idx.
Combinations loadCombinations(Connection& conn, const std::string& tblname);

// The update that stores one combination's totals, flags and runtime in
// row idx of tblname; sumsStems are the extra column pairs, set to 0.
std::string updateStatement(const std::string& tblname, int idx, const Totals& totals,
                            double runtime, const Run& run,
                            const std::vector<std::string>& sumsStems);

// Every combination is totalled (which checks its selection string) before
// the first row changes, and all rows change together or not at all.
void writeVerdicts(Connection& conn, const Run& run, const std::vector<Rack>& racks,
                   const Combinations& combinations, const std::vector<std::string>& sumsStems);

#endif
