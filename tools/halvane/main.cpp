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

// Writes into outputdb's pending text the insert of one combination.
void writeInsert(ResultSet& outputdb, const std::string& start, int combonum, int selectednum,
                 const Combo& combo, int combosams)
{
    // The selection string holds only the digits 0 and 1.
    outputdb.query << start << combonum << "," << selectednum << ",'" << combo << "',"
                   << combosams << ")";
}

void insertCombination(ResultSet& outputdb, const std::string& start, int combonum,
                       int selectednum, const Combo& combo, int combosams)
{
    writeInsert(outputdb, start, combonum, selectednum, combo, combosams);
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

// The server offers InnoDB, the engine every results table is made with.
void requireInnoDB(Connection& outputconn)
{
    ResultSet engines(&outputconn);
    engines.query << "select count(*) as innodb from information_schema.engines"
                  << " where engine = 'InnoDB' and support in ('YES', 'DEFAULT')";
    engines.store();
    engines.next();
    if (truncateToInt(engines["innodb"]) == 0)
        failRun("The server offers no InnoDB engine, which the results table needs.");
}

// The rights the run's own statements need on its results table, judged
// by the server without changing anything: the create and an insert are
// only prepared, and the ALTER right is asked with an ALTER that can never
// succeed (one column added twice). A right the user lacks ends the run
// with the server's refusal; any other answer shows the right is held.
// The DROP right needs no judging: the run's drop is its first change.
void requireRights(const RunParams& params, const std::vector<std::string>& stems,
                   const std::vector<int>& a, Connection& outputconn)
{
    ResultSet judged(&outputconn);
    judged.query << createStatement(params.tblname);
    if (judged.judgePrepared() == ResultSet::Verdict::Denied)
        judged.failRefused();
    if (!stems.empty()) {
        std::string column = ResultSet::quotedIdentifier("idx") + " int";
        judged.query << "alter table " << ResultSet::quotedIdentifier(params.tblname)
                     << " add column " << column << ", add column " << column;
        if (judged.judge() == ResultSet::Verdict::Denied)
            judged.failRefused();
    }
    if (params.numcombos > 0) {
        writeInsert(judged, insertStart(params.tblname), 0, params.min, Combo(a), 0);
        if (judged.judgePrepared() == ResultSet::Verdict::Denied)
            judged.failRefused();
    }
}

// The server judges the new results table before the earlier one is
// dropped: the run's create statement, its extra column pairs and one of
// its inserts go to a temporary table of the same name, which hides the
// results table from this connection only and is dropped again. Whatever
// ends the process, the temporary table goes with its connection, so it
// never stays behind. A user who may not make temporary tables has the
// table judged only by the run itself.
void tryResultsTable(const RunParams& params, const std::vector<std::string>& stems,
                     const std::vector<int>& a, Connection& outputconn)
{
    ResultSet trial(&outputconn);
    trial.query << createStatement(params.tblname, true);
    ResultSet::Verdict created = trial.judge();
    if (created == ResultSet::Verdict::Denied)
        return;
    if (created == ResultSet::Verdict::Rejected)
        trial.failRefused();
    for (const std::string& stem : stems)
        addExtraColumns(params.tblname, stem, trial);
    if (params.numcombos > 0)
        insertCombination(trial, insertStart(params.tblname), 0, params.min, Combo(a), 0);
    trial.query << "drop temporary table " << ResultSet::quotedIdentifier(params.tblname);
    trial.store();
}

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
    if (argc != 2 && argc != 7)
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
