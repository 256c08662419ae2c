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
#include "trial.h"

namespace {

int run(int argc, char** argv)
{
    const std::string usage =
        usageText(argc, argv, "halvane", "<idx> [<host> <user> <pass> <db> <outputdb>]");
    if (argc <= 1) {
        std::cout << usage << "\n";
        return 0;
    }
    // The run number alone takes every default; with some settings missing
    // the defaults would reach a database the user never named.
    if (argc != 2 && argc != commandLineLength(2))
        failRun(usage);
    int idx = leadingInt(argv[1]);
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
    requireWritableServer(outputconn);
    requireInnoDB(outputconn);
    requireRights(params, stems, a, outputconn);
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
