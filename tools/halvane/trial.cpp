#include "trial.h"

#include "failure.h"
#include "numbers.h"
#include "planning.h"
#include "table.h"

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
