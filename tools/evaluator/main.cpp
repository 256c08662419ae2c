// evaluator-standin: a stand-in for the outside evaluator, so that the suite
// can run end to end where the real one is not at hand. For one run it fills
// every combination of the run's results table with the totals, exceeded
// flags and runtime that the report programs read, judged against the run's
// allowances. Resources without an allowance are never exceeded.
#include <string>
#include <vector>

#include "rackmodel.h"
#include "planning.h"
#include "resultset.h"
#include "settings.h"
#include "standin.h"

int main(int argc, char** argv)
{
    StandInSettings settings = commandLineSettings(argc, argv);
    const ConnectionSettings& to = settings.connection;
    Connection planning = ResultSet::makeConn(to.host, to.user, to.pass, to.db);
    Connection output = ResultSet::makeConn(to.host, to.user, to.pass, to.outputdb);
    requireWritableServer(output);
    Run run;
    std::vector<Rack> racks;
    getParams(planning, run, settings.run, racks);
    std::vector<std::string> sumsStems = getSumsStems(planning);
    Combinations combinations = loadCombinations(output, run.tblname);
    writeVerdicts(output, run, racks, combinations, sumsStems);
    return 0;
}
