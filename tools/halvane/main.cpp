// halvane: fills a planning run's results table with random rack
// combinations, numcombos of them for every selection size from the run's
// minimum to its maximum.
#include <ctime>
#include <iostream>
#include <new>

#include "failure.h"
#include "halvane.h"
#include "numbers.h"
#include "planning.h"
#include "settings.h"
#include "table.h"

namespace {

// The statement text that every insert into table starts with.
std::string insertStart(const std::string& table)
{
    return "insert into " + ResultSet::quotedIdentifier(table) +
           " (combonum,selectednum,selects,needssams) values (";
}

void insertCombination(ResultSet& outputdb, const std::string& start, int combonum,
                       int selectednum, const Combo& combo, int combosams)
{
    // The selection string holds only the digits 0 and 1.
    outputdb.query << start << combonum << "," << selectednum << ",'" << combo << "',"
                   << combosams << ")";
    outputdb.store();
}

void generate(const RunParams& params, const RackLists& triggers, const RackLists& constraints,
              const std::vector<int>& a, const std::vector<int>& selectable,
              const std::vector<int>& needssams, int hassams, ResultSet& outputdb)
{
    const std::string start = insertStart(params.tblname);
    for (int n = params.min; n <= params.max; ++n) {
        for (int j = 0; j < params.numcombos; ++j) {
            Combo combo = makeFacilitiesCombo(n, triggers, constraints, a, selectable);
            int combosams = params.sams ? needsSAMS(combo, needssams, hassams) : 0;
            insertCombination(outputdb, start, j, n, combo, combosams);
        }
    }
}

// When both connections reach the same database, as the server names it,
// a results table named like a planning table would replace that table.
// The name is compared as the server compares table names: exactly, or
// lowered where it keeps them without letter case.
std::string planningTableProblem(Connection& conn, Connection& outputconn,
                                 const std::string& tblname)
{
    ResultSet planning(&conn);
    planning.query << "select database() as db";
    planning.store();
    planning.next();
    ResultSet output(&outputconn);
    output.query << "select database() as db";
    output.store();
    output.next();
    // No default database reads as "": then no table can be named alike.
    std::string database = planning["db"];
    if (database.empty() || database != std::string(output["db"]))
        return "";

    std::string name = output.escapedLiteral(tblname);
    output.query << "select if(@@lower_case_table_names = 0, binary " << name
                 << ", binary lower(convert(" << name << " using utf8mb3))) in (";
    const char* separator = "";
    for (const std::string& table : planningTables()) {
        output.query << separator << output.escapedLiteral(table);
        separator = ",";
    }
    output.query << ") as planning";
    output.store();
    output.next();
    if (truncateToInt(output["planning"]) != 1)
        return "";
    return "The results table \"" + tblname + "\" would replace a table of the planning database.";
}

// A table name of the output database that no table or view holds.
std::string freeTrialName(ResultSet& outputdb)
{
    outputdb.query << "select connection_id() as id";
    outputdb.store();
    outputdb.next();
    std::string stem = "halvane_trial_" + std::string(outputdb["id"]);
    for (int attempt = 1;; ++attempt) {
        std::string name = attempt == 1 ? stem : stem + "_" + std::to_string(attempt);
        outputdb.query << "select count(*) as taken from information_schema.tables"
                       << " where table_schema = database() and table_name = "
                       << outputdb.escapedLiteral(name);
        outputdb.store();
        outputdb.next();
        if (truncateToInt(outputdb["taken"]) == 0)
            return name;
    }
}

// The server judges the new results table before the earlier one is
// dropped: the run's create statement, its extra column pairs and one of
// its inserts go to a trial table of a private name, which is dropped
// again. A rejection ends the run through the library with the earlier
// table untouched, and the trial table is dropped as the process ends.
void tryResultsTable(const RunParams& params, const std::vector<std::string>& stems,
                     const std::vector<int>& a, Connection& outputconn)
{
    ResultSet trial(&outputconn);
    std::string name = freeTrialName(trial);
    // Without "if not exists": a table that took the name meanwhile makes
    // the create fail, and is never dropped here.
    createTable(name, trial);
    int dropTrial =
        ResultSet::sendAtExit(outputconn, "drop table " + ResultSet::quotedIdentifier(name));
    for (const std::string& stem : stems)
        addExtraColumns(name, stem, trial);
    if (params.numcombos > 0)
        insertCombination(trial, insertStart(name), 0, params.min, Combo(a), 0);
    trial.query << "drop table " << ResultSet::quotedIdentifier(name);
    trial.store();
    ResultSet::withdrawAtExit(dropTrial);
}

int run(int argc, char** argv)
{
    if (argc <= 1) {
        std::cout << usageText(argc, argv, "halvane",
                               "<idx> [<host> <user> <pass> <db> <outputdb>]")
                  << "\n";
        return 0;
    }
    int idx = leadingInt(argv[1]);
    // All five settings from the command line, or all five defaults.
    ConnectionSettings settings = readSettings(argc, argv, 2);

    Connection conn = ResultSet::makeConn(settings.host, settings.user, settings.pass, settings.db);
    Connection outputconn =
        ResultSet::makeConn(settings.host, settings.user, settings.pass, settings.outputdb);

    RackLists triggers, constraints;
    getConstraints(idx, conn, triggers, constraints, triggerByIntegerPart);

    std::vector<int> r, s, a, o, k;
    getStatus(idx, conn, r, s, a, o, k);
    std::vector<int> selectable = r;
    selectable.insert(selectable.end(), s.begin(), s.end());

    Combo::init(conn);
    RunParams params = getRunParams(idx, conn);

    std::vector<int> needssams;
    int hassams = 0;
    if (params.sams && !getSAMS(conn, needssams, hassams))
        failRun("Problem in the SAMS table, which is needed for this run.");

    // Every refusal is made before the results table is dropped, so that a
    // refused run keeps the earlier table and its evaluated rows. The limit
    // checks come first; the extra columns are read only for the later ones.
    std::string problem = limitProblem(params.min, params.max, a.size(), selectable.size());
    if (!problem.empty())
        failRun(problem);
    std::vector<std::string> stems = getSumsStems(conn);
    problem = inputProblem(params, Combo::rackNumbers(), {r, s, a, o, k}, constraints);
    if (problem.empty())
        problem = planningTableProblem(conn, outputconn, params.tblname);
    if (!problem.empty())
        failRun(problem);
    tryResultsTable(params, stems, a, outputconn);

    ResultSet outputdb(&outputconn);
    makeTable(params.tblname, outputdb);
    for (const std::string& stem : stems)
        addExtraColumns(params.tblname, stem, outputdb);

    srandom(static_cast<unsigned>(time(0)));
    generate(params, triggers, constraints, a, selectable, needssams, hassams, outputdb);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // The run's own checks keep these from arising; should one still reach
    // here, the run ends with one message rather than an abort.
    try {
        return run(argc, argv);
    } catch (Errors::NotInitialized* e) {
        delete e;
        failRun("The rack list was used before it was loaded.");
    } catch (Errors::OutOfBounds* e) {
        delete e;
        failRun("A rack number lies outside the rack table.");
    } catch (Errors::DatabaseError* e) {
        delete e;
        failRun("The rack table holds no racks.");
    } catch (const std::bad_alloc&) {
        failRun("Out of memory.");
    } catch (const std::exception& e) {
        failRun(std::string("Unexpected failure: ") + e.what());
    } catch (...) {
        failRun("Unexpected failure.");
    }
}
