#include "standin.h"

#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "rackmodel.h"
#include "failure.h"
#include "numbers.h"
#include "planning.h"
#include "standinmodel.h"

namespace {

// A double as SQL text that reads back as the same number.
std::string sqlNumber(double value)
{
    // SQL has no plain number literal for infinity or NaN, so those are stored as NULL.
    if (!std::isfinite(value))
        return "NULL";
    std::ostringstream text;
    // 17 significant digits are enough to restore any IEEE double; the stream's default of 6 would
    // round.
    text << std::setprecision(17) << value;
    return text.str();
}

}  // namespace

StandInSettings commandLineSettings(int argc, char** argv)
{
    if (argc != 2 && argc != commandLineLength(2))
        failRun(usageText(argc, argv, "evaluator-standin",
                          "<run> [<host> <user> <pass> <db> <outputdb>]"));
    StandInSettings settings;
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
