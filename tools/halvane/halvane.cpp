// halvane: fills a planning run's results table with random rack
// combinations, numcombos of them for every selection size from the run's
// minimum to its maximum.
#include "halvane.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "planning.h"
#include "table.h"

void getStatus(int idx, Connection& conn, std::vector<int>& r, std::vector<int>& s,
               std::vector<int>& a, std::vector<int>& o, std::vector<int>& k)
{
    std::vector<int>* lists[] = {&r, &s, &a, &o, &k};
    for (std::vector<int>* list : lists)
        list->clear();

    ResultSet rackstatus(&conn);
    rackstatus.query << "select selection.* from selection,racks where run=" << idx
                     << " and rack=racks.idx order by rack asc";
    rackstatus.store();
    int rackfield = rackstatus.fieldNumber("rack");
    int statusfield = rackstatus.fieldNumber("status");
    while (rackstatus.next()) {
        int current = truncateToInt(rackstatus[statusfield]);
        int racknum = truncateToInt(rackstatus[rackfield]);
        if (current >= 0 && current <= 4)
            lists[current]->push_back(racknum);
    }
}

bool getSAMS(Connection& conn, std::vector<int>& needssams, int& hassams)
{
    ResultSet sams(&conn);
    sams.query << "select idx from racks where sams=2";
    sams.store();
    if (sams.size() == 0)
        return false;
    sams.next();
    hassams = truncateToInt(sams["idx"]);

    sams.query << "select idx from racks where sams=1";
    sams.store();
    while (sams.next())
        needssams.push_back(truncateToInt(sams["idx"]));
    return true;
}

RunParams getRunParams(int idx, Connection& conn)
{
    ResultSet runparams(&conn);
    runparams.query << "select min,max,tblname,numcombos,newsams from runs where idx=" << idx;
    runparams.store();
    runparams.next();
    RunParams params;
    params.min = truncateToInt(runparams["min"]);
    params.max = truncateToInt(runparams["max"]);
    params.numcombos = truncateToInt(runparams["numcombos"]);
    params.tblname = std::string(runparams["tblname"]);
    params.sams = double(runparams["newsams"]) != 0;
    return params;
}

std::string limitProblem(int min, int max, std::size_t always, std::size_t selectable)
{
    long long alwaysCount = static_cast<long long>(always);
    long long total = alwaysCount + static_cast<long long>(selectable);
    std::ostringstream message;
    if (min > max)
        message << "Minimum number of racks is greater than maximum.\n";
    else if (min < alwaysCount)
        message << "Minimum number of racks is set too low for number of always-selected.\n";
    else if (max > total)
        message << "Maximum number of racks is set too high for number of selectable: " << max
                << " vs. " << total << "\n";
    return message.str();
}

namespace {

// The selection string's column holds this many characters.
const std::size_t maxRacks = 255;

}  // namespace

std::string inputProblem(const RunParams& params, const std::vector<int>& racknumbers,
                         const RackLists& statuses, const RackLists& constraints)
{
    if (params.numcombos < 0)
        return "Number of combinations is negative: " + std::to_string(params.numcombos) + "\n";

    for (int rack : racknumbers)
        if (rack < 0)
            return "Rack number " + std::to_string(rack) + " in the rack table is below 0.\n";

    if (racknumbers.size() > maxRacks)
        return "Too many racks for the selection string: " + std::to_string(racknumbers.size()) +
               " vs. " + std::to_string(maxRacks) + "\n";

    std::set<int> withStatus;
    for (const std::vector<int>& list : statuses)
        for (int rack : list)
            if (!withStatus.insert(rack).second)
                return "Rack " + std::to_string(rack) +
                       " has more than one selection status in this run.\n";

    for (const std::vector<int>& constraint : constraints)
        for (int rack : constraint)
            if (!std::binary_search(racknumbers.begin(), racknumbers.end(), rack))
                return "A constraint of this run names rack " + std::to_string(rack) +
                       ", which is not in the rack table.\n";
    return "";
}

Combo makeFacilitiesCombo(int size, RackLists triggers, RackLists constraints, std::vector<int> a,
                          std::vector<int> selectable)
{
    Combo combo(a);
    int always = static_cast<int>(a.size());
    int limit = static_cast<int>(selectable.size());
    size = std::min(size, always + limit);
    for (int j = always; j < size; ++j) {
        int idx;
        do
            idx = selectable[truerand(limit)];
        while (combo[idx]);
        combo[idx] = true;
    }
    constrain(combo, triggers, constraints);
    return combo;
}

void constrain(Combo& combo, const RackLists& triggers, const RackLists& constraints)
{
    for (std::size_t n = 0; n < triggers.size(); ++n)
        for (int trigger : triggers[n])
            if (combo[trigger])
                for (int rack : constraints[n])
                    combo[rack] = true;
}

int truerand(int limit)
{
    const long top = 2147483647;
    long threshold = top - top % limit;
    long r = random();
    while (r > threshold)
        r = random();
    return static_cast<int>(r % limit);
}

int needsSAMS(Combo combo, std::vector<int> needssams, int hassams)
{
    for (int rack : needssams) {
        if (combo[rack]) {
            combo[hassams] = true;
            return 1;
        }
    }
    return 0;
}

// Tests build this unit without the program's entry point.
#ifndef HALVANE_NO_MAIN

#include <ctime>
#include <iostream>
#include <new>

namespace {

// All five settings from the command line, or all five defaults.
ConnectionSettings commandLineSettings(int argc, char** argv)
{
    return argc == 7 ? settingsFromWords(argv + 2) : ConnectionSettings();
}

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
    return "The results table \"" + tblname +
           "\" would replace a table of the planning database.\n";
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
        std::cout << "Usage: " << (argc > 0 ? argv[0] : "halvane")
                  << " <idx> [<host> <user> <pass> <db> <outputdb>]\n";
        return 0;
    }
    int idx = leadingInt(argv[1]);
    ConnectionSettings settings = commandLineSettings(argc, argv);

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
    if (params.sams && !getSAMS(conn, needssams, hassams)) {
        std::cout << "Problem in the SAMS table, which is needed for this run.\n";
        return 1;
    }

    // Every refusal is made before the results table is dropped, so that a
    // refused run keeps the earlier table and its evaluated rows. The limit
    // checks come first; the extra columns are read only for the later ones.
    std::string problem = limitProblem(params.min, params.max, a.size(), selectable.size());
    if (!problem.empty()) {
        std::cout << problem;
        return 1;
    }
    std::vector<std::string> stems = getSumsStems(conn);
    problem = inputProblem(params, Combo::rackNumbers(), {r, s, a, o, k}, constraints);
    if (problem.empty())
        problem = planningTableProblem(conn, outputconn, params.tblname);
    if (!problem.empty()) {
        std::cout << problem;
        return 1;
    }
    tryResultsTable(params, stems, a, outputconn);

    ResultSet outputdb(&outputconn);
    makeTable(params.tblname, outputdb);
    for (const std::string& stem : stems)
        addExtraColumns(params.tblname, stem, outputdb);

    srandom(static_cast<unsigned>(time(0)));
    generate(params, triggers, constraints, a, selectable, needssams, hassams, outputdb);
    return 0;
}

int fail(const std::string& message)
{
    std::cout << message << "\n";
    return 1;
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
        return fail("The rack list was used before it was loaded.");
    } catch (Errors::OutOfBounds* e) {
        delete e;
        return fail("A rack number lies outside the rack table.");
    } catch (Errors::DatabaseError* e) {
        delete e;
        return fail("The rack table holds no racks.");
    } catch (const std::bad_alloc&) {
        return fail("Out of memory.");
    } catch (const std::exception& e) {
        return fail(std::string("Unexpected failure: ") + e.what());
    } catch (...) {
        return fail("Unexpected failure.");
    }
}

#endif
