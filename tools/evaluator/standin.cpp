// evaluator-standin: a stand-in for the outside evaluator, so that the suite
// can run end to end where the real one is not at hand. For one run it fills
// every combination of the run's results table with the totals, exceeded
// flags and runtime that the report programs read, judged against the run's
// allowances. Resources without an allowance are never exceeded.
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "resultset.h"
#include "standinmodel.h"

namespace {

// The connection values start from the defaults and are replaced together or not at all; run has
// no usable default and comes from the command line.
struct Settings {
    int run = 0;
    std::string host = defaultHost, user = defaultUser, pass = defaultPassword;
    std::string db = defaultDatabase, outputdb = defaultOutputDatabase;
};

// One row of the results table: idx is the key its update is addressed to, and selects holds one
// character per rack, in the order of loadRacks.
struct Combination {
    int idx = 0;
    std::string selects;
};

// Ends the process from any depth, so callers need no error return. std::exit does not unwind the
// stack, so destructors of the callers' locals do not run. The calls here all come before
// writeVerdicts opens its transaction.
[[noreturn]] void fail(const std::string& message)
{
    std::cout << message << "\n" << std::flush;
    std::exit(1);
}

Settings readSettings(int argc, char** argv)
{
    // argc counts the program name, so 2 means a run number alone and 7 a run number with all five
    // connection values.
    if (argc != 2 && argc != 7)
        fail(std::string("Usage: ") + argv[0] + " <run> [<host> <user> <pass> <db> <outputdb>]");
    Settings settings;
    char* end = nullptr;
    long run = std::strtol(argv[1], &end, 10);
    // The whole argument must be a number: "12x" leaves end at the x and is refused. An empty
    // string would leave end at its terminator and pass as 0, hence the separate test. The upper
    // bound keeps the cast to int from changing the value.
    if (*argv[1] == '\0' || *end != '\0' || run < 0 || run > 2147483647L)
        fail(std::string("Not a run number: \"") + argv[1] + "\"");
    settings.run = static_cast<int>(run);
    if (argc == 7) {
        settings.host = argv[2];
        settings.user = argv[3];
        settings.pass = argv[4];
        settings.db = argv[5];
        settings.outputdb = argv[6];
    }
    return settings;
}

// Any value that does not truncate to exactly 1 counts as not set, including 2 and -1.
bool isFlagSet(const Variant& field)
{
    return truncateToInt(field) == 1;
}

// The table name goes out through tblname because RunFigures holds only the figures used for
// judging.
RunFigures loadRun(Connection& conn, int runidx, std::string& tblname)
{
    ResultSet row(&conn);
    row.query << "select * from runs where idx=" << runidx;
    row.store();
    row.next();
    RunFigures run;
    tblname = std::string(row["tblname"]);
    run.inclength = row["inclength"];
    run.upmass = row["upmass"];
    run.bulk = row["bulk"];
    run.MLE = row["MLE"];
    run.crewtime = row["crewtime"];
    run.crewtrng = row["crewtrng"];
    run.stowage = row["stowage"];
    run.power = row["power"];
    run.keepalive = row["keepalive"];
    run.hskpg = row["hskpg"];
    run.middeckmass = row["middeckmass"];
    run.rack_overhead = row["rack_overhead"];

    // MTL capacity is not stored with the run but summed over all modules, so it is the same for
    // every run. An aggregate without grouping yields a single row, and the alias gives that
    // column a name to read it by.
    ResultSet capacity(&conn);
    capacity.query << "select sum(MTL_total) as MTL_total from modules";
    capacity.store();
    capacity.next();
    run.MTL_total = capacity["MTL_total"];
    return run;
}

// Every rack in ascending idx order, the order of the selection strings.
std::vector<RackUse> loadRacks(Connection& conn, const RunFigures& run)
{
    // The left joins keep a rack whose location or module is missing. An inner join would silently
    // drop it and shift every later rack away from its character in the selection strings.
    ResultSet rows(&conn);
    rows.query << "select racks.acronym, racks.attached, racks.cycles_per_increment,"
               << " racks.hrs_per_cycle, racks.upmass_resupply, racks.mid_resupply, racks.stowage,"
               << " racks.power, racks.keepalive_power, racks.crew_training, racks.crew_time,"
               << " racks.MTL_flow, racks.MTL_flow_keepalive, locations.RFCA,"
               << " modules.MTL_min, modules.MTL_max, modules.MTL_RFCA_min, modules.MTL_RFCA_max,"
               << " modules.idx as module_found"
               << " from racks left join locations on racks.location=locations.idx"
               << " left join modules on locations.module=modules.idx"
               << " order by racks.idx asc";
    rows.store();
    std::vector<RackUse> racks;
    if (rows.size() == 0)
        return racks;
    racks.reserve(rows.size());
    while (rows.next()) {
        RackFigures rack;
        rack.acronym = std::string(rows["acronym"]);
        // modules.idx is NULL here only when a join found nothing. The check comes before the MTL
        // limits are read, since those would be NULL as well.
        if (rows["module_found"].isNull())
            fail("Rack \"" + rack.acronym + "\" has no location or module.");
        rack.attached = isFlagSet(rows["attached"]);
        rack.cycles_per_increment = rows["cycles_per_increment"];
        rack.hrs_per_cycle = rows["hrs_per_cycle"];
        rack.upmass_resupply = rows["upmass_resupply"];
        rack.mid_resupply = rows["mid_resupply"];
        rack.stowage = rows["stowage"];
        rack.power = rows["power"];
        rack.keepalive_power = rows["keepalive_power"];
        rack.crew_training = rows["crew_training"];
        rack.crew_time = rows["crew_time"];
        rack.MTL_flow = rows["MTL_flow"];
        rack.MTL_flow_keepalive = rows["MTL_flow_keepalive"];
        // The location's RFCA flag picks which pair of module limits applies, and both ends must
        // come from the same pair.
        bool rfca = isFlagSet(rows["RFCA"]);
        rack.MTL_min = rows[rfca ? "MTL_RFCA_min" : "MTL_min"];
        rack.MTL_max = rows[rfca ? "MTL_RFCA_max" : "MTL_max"];
        // The run's figures go into each rack's use, so the run has to be loaded first. One entry
        // is added per row, which keeps list positions equal to character positions.
        racks.push_back(rackUse(rack, run));
    }
    return racks;
}

// The stems of the extra result columns, one pair per row of sums.
std::vector<std::string> loadSumsStems(Connection& conn)
{
    // No ordering is needed because updateStatement addresses the columns by name. Rows are taken
    // whatever their other fields say, so the results table must have both columns for each stem.
    ResultSet rows(&conn);
    rows.query << "select outputfield from sums";
    rows.store();
    std::vector<std::string> stems;
    if (rows.size() == 0)
        return stems;
    while (rows.next())
        stems.push_back(std::string(rows["outputfield"]));
    return stems;
}

std::vector<Combination> loadCombinations(Connection& conn, const std::string& tblname,
                                          size_t numracks)
{
    ResultSet rows(&conn);
    rows.query << "select idx, selects from " << ResultSet::quotedIdentifier(tblname)
               << " order by idx";
    rows.store();
    std::vector<Combination> combinations;
    if (rows.size() == 0)
        return combinations;
    combinations.reserve(rows.size());
    while (rows.next()) {
        Combination combination;
        combination.idx = truncateToInt(rows["idx"]);
        combination.selects = std::string(rows["selects"]);
        // A string of the wrong length cannot be matched to the racks, for example 2 characters
        // for 3 racks. All strings are checked during loading, before any update, which is what
        // makes the last words of the message true.
        if (combination.selects.size() != numracks) {
            std::ostringstream message;
            message << "Selection string of combination " << combination.idx << " has "
                    << combination.selects.size() << " characters for " << numracks
                    << " racks; nothing was written.";
            fail(message.str());
        }
        combinations.push_back(combination);
    }
    return combinations;
}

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

std::string updateStatement(const std::string& tblname, const Combination& combination,
                            const Verdict& verdict, const std::vector<std::string>& sumsStems)
{
    std::ostringstream sql;
    sql << "update " << ResultSet::quotedIdentifier(tblname)
        << " set runtime_ttl=" << sqlNumber(verdict.runtime);
    // The same member pointer picks the resource from both totals and exceeded, so a total and its
    // flag cannot come from different resources. A resource without a total column gets only its
    // flag.
    for (const JudgedResource& resource : judgedResources) {
        std::string stem = resource.stem;
        if (resource.hasTotalColumn)
            sql << ", " << stem << "_ttl=" << sqlNumber(verdict.totals.*resource.figure);
        sql << ", " << stem << "_xcd=" << sqlNumber(verdict.exceeded.*resource.figure);
    }
    // Columns that are not judged are set to 0 explicitly, so nothing from an earlier evaluation
    // remains in them.
    for (const std::string& column : unjudgedFlagColumns)
        sql << ", " << column << "=0";
    for (const std::string& column : unjudgedTotalColumns)
        sql << ", " << column << "=0";
    // These stems come from table data, not from the program, so the finished column names are
    // quoted. The stem "data" sets data_ttl and data_xcd.
    for (const std::string& stem : sumsStems)
        sql << ", " << ResultSet::quotedIdentifier(stem + "_ttl") << "=0, "
            << ResultSet::quotedIdentifier(stem + "_xcd") << "=0";
    sql << ", any_exceeded_inc=" << (verdict.anyExceeded ? 1 : 0)
        << " where idx=" << combination.idx;
    return sql.str();
}

// All rows change together or not at all.
void writeVerdicts(Connection& conn, const std::string& tblname,
                   const std::vector<Combination>& combinations,
                   const std::vector<RackUse>& racks, const Resources& allowances,
                   const std::vector<std::string>& sumsStems)
{
    // A transaction belongs to its connection, so the start, the updates and the commit all go
    // through the same one.
    ResultSet statement(&conn);
    statement.storeQuery("start transaction");
    for (const Combination& combination : combinations) {
        Verdict verdict = evaluate(combination.selects, racks, allowances);
        statement.storeQuery(updateStatement(tblname, combination, verdict, sumsStems));
    }
    statement.storeQuery("commit");
}

}  // namespace

// Planning data (run, racks, modules, sums) comes from one database and the combinations from the
// other. The order is fixed by what each step needs: the run gives the table name and the figures
// for the racks, and the number of racks is needed to check the selection strings. Writing comes
// last, so a failure while loading leaves the results table unchanged.
int main(int argc, char** argv)
{
    Settings settings = readSettings(argc, argv);
    Connection planning = ResultSet::makeConn(settings.host, settings.user, settings.pass,
                                              settings.db);
    Connection output = ResultSet::makeConn(settings.host, settings.user, settings.pass,
                                            settings.outputdb);
    std::string tblname;
    RunFigures run = loadRun(planning, settings.run, tblname);
    std::vector<RackUse> racks = loadRacks(planning, run);
    std::vector<std::string> sumsStems = loadSumsStems(planning);
    std::vector<Combination> combinations = loadCombinations(output, tblname, racks.size());
    writeVerdicts(output, tblname, combinations, racks, allowancesOf(run), sumsStems);
    return 0;
}
