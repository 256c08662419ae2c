// evaluator-standin: a stand-in for the outside evaluator, so that the suite
// can run end to end where the real one is not at hand. For one run it fills
// every combination of the run's results table with the totals, exceeded
// flags and runtime that the report programs read, judged against the run's
// allowances. Resources without an allowance are never exceeded.
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "boxbuild.h"
#include "failure.h"
#include "numbers.h"
#include "planning.h"
#include "resultset.h"
#include "settings.h"
#include "standinmodel.h"

namespace {

struct Settings {
    int run = 0;
    ConnectionSettings connection;
};

// The rows of a results table: row numbers and their selection strings.
struct Combinations {
    std::vector<int> idx;
    std::vector<std::string> selects;
};

Settings commandLineSettings(int argc, char** argv)
{
    if (argc != 2 && argc != 7)
        failRun(usageText(argc, argv, "evaluator-standin",
                          "<run> [<host> <user> <pass> <db> <outputdb>]"));
    Settings settings;
    char* end = nullptr;
    long run = std::strtol(argv[1], &end, 10);
    if (*argv[1] == '\0' || *end != '\0' || run < 0 || run > 2147483647L)
        failRun(std::string("Not a run number: \"") + argv[1] + "\"");
    settings.run = static_cast<int>(run);
    settings.connection = readSettings(argc, argv, 2);
    return settings;
}

Combinations loadCombinations(Connection& conn, const std::string& tblname)
{
    ResultSet rows(&conn);
    rows.query << "select idx, selects from " << ResultSet::quotedIdentifier(tblname)
               << " order by idx";
    rows.store();
    Combinations combinations;
    if (rows.size() == 0)
        return combinations;
    combinations.idx.reserve(rows.size());
    combinations.selects.reserve(rows.size());
    while (rows.next()) {
        combinations.idx.push_back(truncateToInt(rows["idx"]));
        combinations.selects.push_back(std::string(rows["selects"]));
    }
    return combinations;
}

// A double as SQL text that reads back as the same number.
std::string sqlNumber(double value)
{
    if (!std::isfinite(value))
        return "NULL";
    std::ostringstream text;
    text << std::setprecision(17) << value;
    return text.str();
}

std::string updateStatement(const std::string& tblname, int idx, const Totals& totals,
                            double runtime, const Run& run,
                            const std::vector<std::string>& sumsStems)
{
    std::ostringstream sql;
    sql << "update " << ResultSet::quotedIdentifier(tblname)
        << " set runtime_ttl=" << sqlNumber(runtime);
    for (const Resource& resource : judgedResources()) {
        if (resource.hasTotalColumn)
            sql << ", " << totalColumn(resource.stem) << "=" << sqlNumber(totals.*resource.total);
        sql << ", " << exceededColumn(resource.stem) << "="
            << (exceeds(totals, run, resource) ? 1 : 0);
    }
    for (const std::string& column : unjudgedFlagColumns)
        sql << ", " << column << "=0";
    for (const std::string& column : unjudgedTotalColumns)
        sql << ", " << column << "=0";
    for (const std::string& stem : sumsStems)
        sql << ", " << ResultSet::quotedIdentifier(totalColumn(stem)) << "=0, "
            << ResultSet::quotedIdentifier(exceededColumn(stem)) << "=0";
    sql << ", any_exceeded_inc=" << (exceedsAny(totals, run) ? 1 : 0)
        << " where idx=" << idx;
    return sql.str();
}

// Every combination is totalled (which checks its selection string) before
// the first row changes, and all rows change together or not at all.
void writeVerdicts(Connection& conn, const Run& run, const std::vector<Rack>& racks,
                   const Combinations& combinations, const std::vector<std::string>& sumsStems)
{
    std::vector<Totals> totals = calcTotals(racks, combinations.selects);
    ResultSet statement(&conn);
    statement.storeQuery("start transaction");
    for (size_t i = 0; i < totals.size(); ++i)
        statement.storeQuery(updateStatement(run.tblname, combinations.idx[i], totals[i],
                                             runtimeOf(combinations.selects[i], racks), run,
                                             sumsStems));
    statement.storeQuery("commit");
}

}  // namespace

int main(int argc, char** argv)
{
    Settings settings = commandLineSettings(argc, argv);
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
