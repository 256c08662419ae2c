// Bad input across the four programs, on a small station run through the
// whole pipeline. Each row either must fail (one message, status 1, no
// signal, the databases and every existing file as they were, no file left
// under a target name) or must succeed with complete documents.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

namespace {

// Text that tries to break out of an SQL literal or identifier, a statement,
// a PostScript string and a line.
const std::string nasty = "q'd\"b`s\\p();\n-- x) show (";
// The part of it that a text rendering shows on one line, where the
// document's font shows the two quotation marks as curly ones.
const std::string nastyShown = "q\u2019d\"b\u2018s\\p();";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Six racks in two modules; rack 0 provides SAMS and flies always, rack 3
// needs SAMS, rack 5 (status 3) comes only with rack 4 through "pair".
const char* const station = R"sql(
INSERT INTO modules VALUES (0, 'LAB', 0, 100, 0, 100, 0, 100, 0, 100, 50, 10),
                           (1, 'NOD1', 0, 100, 5, 80, 0, 100, 5, 80, 50, 10);
INSERT INTO locations VALUES (0, 0, 0), (1, 1, 1);
INSERT INTO racks (idx, acronym, partner, location, sams, attached, cycles_per_increment,
                   hrs_per_cycle, upmass_resupply, mid_resupply, stowage, power,
                   keepalive_power, crew_training, crew_time, MTL_flow, MTL_flow_keepalive,
                   LTL_flow, LTL_flow_keepalive)
VALUES (0, 'SAMS', 'NASA', 0, 2, 0, 10, 10, 100, 1, 1, 1, 0.1, 5, 5, 10, 1, 0, 0),
       (1, 'ARK', 'ESA', 0, 0, 0, 20, 12, 200, 2, 2, 2, 0.2, 10, 10, 20, 2, 10, 1),
       (2, 'BIO', 'JAXA', 1, 0, 0, 5, 20, 150, 0, 4, 1, 0.3, 20, 15, 0, 0, 30, 3),
       (3, 'CRY', 'NASA', 1, 1, 0, 8, 8, 300, 3, 1, 3, 0.1, 30, 20, 40, 4, 0, 0),
       (4, 'DYN', 'ESA', 0, 0, 1, 1, 100, 50, 1, 2, 0.5, 0.5, 15, 5, 5, 5, 5, 5),
       (5, 'EXP', 'JAXA', 1, 0, 0, 12, 6, 250, 2, 3, 2, 0.2, 25, 12, 30, 3, 20, 2);
INSERT INTO runs VALUES (1, 'Increment one', 2, 5, 20, 'fleen1', 1, 100, 1500, 100, 10, 10, 100,
                         1, 5, 3, 0.5, 10, 0.5);
INSERT INTO selection VALUES (1, 0, 2), (1, 1, 0), (1, 2, 1), (1, 3, 0), (1, 4, 1), (1, 5, 3);
INSERT INTO runcons VALUES (1, 'pair');
INSERT INTO constraints VALUES ('pair', 4, 1), ('pair', 5, 0);
INSERT INTO sums VALUES ('bandwidth', 1, 'Bandwidth', 0.2, 0.4, 0.8, 'square'),
                        ('waste', 0, 'Waste', 0.5, 0.5, 0.5, 'circle');
)sql";

const std::vector<std::string> planningTables = {"runs",      "racks",     "locations",
                                                 "modules",   "selection", "runcons",
                                                 "constraints", "sums"};
const std::vector<std::string> outputTables = {"fleen1"};

std::string copyTables(const std::string& from, const std::string& to,
                       const std::vector<std::string>& tables)
{
    std::string statements = "DROP DATABASE IF EXISTS " + to + "; CREATE DATABASE " + to + ";";
    for (const std::string& table : tables)
        statements += "CREATE TABLE " + to + "." + table + " LIKE " + from + "." + table +
                      "; INSERT INTO " + to + "." + table + " SELECT * FROM " + from + "." +
                      table + ";";
    return statements;
}

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

using SqlRunner = std::function<std::string(const std::string&, const std::string&)>;

// Every table of both databases with its columns and an extended checksum
// of its rows.
std::string databaseState(const SqlRunner& run)
{
    const std::string both = " WHERE table_schema IN ('vesk_data', 'vesk_output')";
    std::string tables = run("information_schema",
                             "SELECT HEX(table_schema), HEX(table_name) FROM tables" + both +
                                 " ORDER BY 1, 2");
    std::string columns = run("information_schema",
                              "SELECT HEX(table_name), HEX(column_name), column_type FROM columns" +
                                  both + " ORDER BY table_schema, table_name, ordinal_position");
    std::string checksums;
    for (const std::string& line : linesOf(tables)) {
        size_t tab = line.find('\t');
        checksums += "CHECKSUM TABLE " + sqlIdentifier(fromHex(line.substr(0, tab))) + "." +
                     sqlIdentifier(fromHex(line.substr(tab + 1))) + " EXTENDED;";
    }
    return tables + columns + (checksums.empty() ? "" : run("mysql", checksums));
}

std::string mainServerState()
{
    return databaseState([](const std::string& db, const std::string& statements) {
        return sql(db, statements);
    });
}

std::string expand(std::string arg, const std::string& dir)
{
    if (arg == "@pw")
        return testPassword();
    for (size_t at = arg.find("@dir"); at != std::string::npos; at = arg.find("@dir", at))
        arg.replace(at, 4, dir);
    return arg;
}

std::vector<std::string> expandAll(const std::vector<std::string>& args, const std::string& dir)
{
    std::vector<std::string> expanded;
    for (const std::string& arg : args)
        expanded.push_back(expand(arg, dir));
    return expanded;
}

// The output files a command line names.
std::vector<std::string> targetsOf(const std::vector<std::string>& args, const std::string& dir)
{
    std::vector<std::string> targets;
    for (const std::string& arg : args)
        if (arg.rfind("@dir/", 0) == 0)
            targets.push_back(expand(arg, dir));
    return targets;
}

enum class Kind { MustFail, MustSucceed };

struct Row {
    std::string name;
    Kind kind;
    std::string program;
    std::vector<std::string> args;   // "@dir" starts a path in the row's folder, "@pw" the password
    std::string planning;            // SQL on the planning database after the station
    bool pipeline = false;           // the results table drawn and evaluated anew after it
    std::string output;              // SQL on the output database after that
    std::string message;             // must fail: what the message says
    std::function<void(const std::string& dir)> check;  // must succeed: what else holds
};

std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.name;
}

// The command lines, with every setting given and the files in the row's folder.
std::vector<std::string> halvaneArgs(const std::string& run)
{
    return {run};
}

std::vector<std::string> kelvoryArgs(const std::string& run,
                                     const std::string& report = "@dir/report.ps",
                                     const std::string& combos = "@dir/combos.txt",
                                     const std::string& pass = "@pw")
{
    return ::kelvoryArgs(run, report, combos, pass);
}

std::vector<std::string> tressikArgs(const std::string& table,
                                     const std::string& file = "@dir/resources.ps",
                                     const std::string& pass = "@pw")
{
    return ::tressikArgs(file, table, pass);
}

std::vector<std::string> pordinArgs(const std::string& ticks, const std::string& order,
                                    const std::string& table,
                                    const std::string& file = "@dir/runtime.ps",
                                    const std::string& pass = "@pw")
{
    return ::pordinArgs(file, ticks, order, table, pass);
}

Row fails(const std::string& name, const std::string& program, std::vector<std::string> args,
          const std::string& message, const std::string& planning = "",
          const std::string& output = "")
{
    Row row;
    row.name = name;
    row.kind = Kind::MustFail;
    row.program = program;
    row.args = std::move(args);
    row.message = message;
    row.planning = planning;
    row.output = output;
    return row;
}

Row succeeds(const std::string& name, const std::string& program, std::vector<std::string> args,
             const std::string& planning = "", const std::string& output = "",
             std::function<void(const std::string&)> check = nullptr)
{
    Row row;
    row.name = name;
    row.kind = Kind::MustSucceed;
    row.program = program;
    row.args = std::move(args);
    row.planning = planning;
    row.output = output;
    row.check = std::move(check);
    return row;
}

Row afterPipeline(Row row)
{
    row.pipeline = true;
    return row;
}

std::string count(const std::string& table, const std::string& where = "")
{
    return sql("vesk_output", "SELECT COUNT(*) FROM " + sqlIdentifier(table) +
                                  (where.empty() ? "" : " WHERE " + where));
}

// The numbers of every "... [ a b c  ] drawLine" line of a document.
std::vector<std::vector<double>> drawnLines(const std::string& doc)
{
    std::vector<std::vector<double>> lines;
    for (const std::string& line : linesOf(doc)) {
        if (line.empty() || line[0] == '%' || !contains(line, "] drawLine"))
            continue;
        std::istringstream words(line.substr(line.find('[') + 1));
        std::vector<double> values;
        double value;
        while (words >> value)
            values.push_back(value);
        lines.push_back(values);
    }
    return lines;
}

const std::string halvaneUsageTail = " <idx> [<host> <user> <pass> <db> <outputdb>]\n";
const std::string accessDenied = "Failed to connect to database: Error: Access denied for user";
const std::string missingTable = "Failure to execute: \n\t";

// Planning data that copies run 1 as run idx, writing into the table that
// the SQL expression tblname names.
std::string copyOfRunOne(int idx, const std::string& tblname)
{
    std::string run = std::to_string(idx);
    return "CREATE TEMPORARY TABLE r AS SELECT * FROM runs WHERE idx = 1;"
           "UPDATE r SET idx = " + run + ", tblname = " + tblname + ";"
           "INSERT INTO runs SELECT * FROM r; DROP TEMPORARY TABLE r;"
           "INSERT INTO selection SELECT " + run + ", rack, status FROM selection WHERE run = 1;"
           "INSERT INTO runcons SELECT " + run + ", cons FROM runcons WHERE run = 1;";
}

// Planning data that copies run 1 as run -1, writing into the given table.
std::string negativeRun(const std::string& tblname)
{
    return copyOfRunOne(-1, sqlLiteral(tblname));
}

// SQL for a text with a NUL byte between before and after.
std::string withNul(const std::string& before, const std::string& after)
{
    return "CONCAT(" + sqlLiteral(before) + ", CHAR(0), " + sqlLiteral(after) + ")";
}

// The same text in C++.
std::string nulText(const std::string& before, const std::string& after)
{
    return before + std::string(1, '\0') + after;
}

// Every stored string that reaches a statement, a document or a file line,
// but the results table's name, holds a NUL byte.
std::string nulStation()
{
    return "UPDATE runs SET name = " + withNul("Incre", "ment") + ";"
           "UPDATE racks SET acronym = " + withNul("A", "RK") + " WHERE idx = 1;"
           "UPDATE racks SET partner = " + withNul("JA", "XA") + " WHERE partner = 'JAXA';"
           "UPDATE runcons SET cons = " + withNul("pair", "x") + ";"
           "UPDATE constraints SET name = " + withNul("pair", "x") + ";"
           "UPDATE sums SET name = " + withNul("Band", "width") + " WHERE outputfield = 'bandwidth';";
}

// Racks 6 up to last, drawable in run 1.
std::string racksUpTo(int last)
{
    std::string range = "seq_6_to_" + std::to_string(last);
    return "INSERT INTO racks (idx, acronym, partner, location, sams, attached,"
           " cycles_per_increment, hrs_per_cycle, upmass_resupply, crew_time)"
           " SELECT seq, CONCAT('X', seq), 'CSA', seq % 2, 0, 0, 1, 1, 10, 1 FROM " + range + ";"
           "INSERT INTO selection SELECT 1, seq, seq % 2 FROM " + range + ";";
}

// Every stored string that reaches a statement or a document holds the
// nasty text.
std::string nastyStation()
{
    return "UPDATE runs SET tblname = " + sqlLiteral(nasty) + ", name = " + sqlLiteral(nasty) + ";"
           "UPDATE racks SET acronym = " + sqlLiteral(nasty) + " WHERE idx = 1;"
           "UPDATE racks SET partner = " + sqlLiteral(nasty) + " WHERE idx = 2;"
           "UPDATE runcons SET cons = " + sqlLiteral(nasty) + "; UPDATE constraints SET name = " +
           sqlLiteral(nasty) + ";"
           "UPDATE sums SET outputfield = " + sqlLiteral(nasty + "f") + ", name = " + sqlLiteral(nasty) +
           " WHERE outputfield = 'bandwidth';";
}

const std::string everyoneSucceeds = "UPDATE fleen1 SET any_exceeded_inc = 0;";

const std::vector<std::string> tressikColumns = {
    "any_exceeded_inc", "crewtrng_xcd", "crewtime_xcd", "upmass_xcd", "keepalive_xcd",
    "stowage_xcd", "middecks_xcd", "energy_xcd", "energy_crewtend_xcd", "acoustics_xcd",
    "acoustics_crewtend_xcd", "MTL_xcd", "MTL_crewtend_xcd", "LTL_xcd", "LTL_crewtend_xcd",
    "bandwidth_xcd"};

std::string nullColumns(const std::string& table, const std::vector<std::string>& columns)
{
    std::string statement = "UPDATE " + table + " SET ";
    for (size_t i = 0; i < columns.size(); ++i)
        statement += (i ? ", " : "") + sqlIdentifier(columns[i]) + " = NULL";
    return statement + ";";
}

const std::vector<std::string> runColumnsButKeys = {
    "name", "newsams", "inclength", "upmass", "bulk", "MLE", "crewtime", "crewtrng",
    "stowage", "power", "keepalive", "hskpg", "middeckmass", "rack_overhead"};

const std::vector<std::string> rackFigures = {
    "partner", "sams", "attached", "cycles_per_increment", "hrs_per_cycle", "upmass_resupply",
    "mid_resupply", "stowage", "power", "keepalive_power", "crew_training", "crew_time",
    "MTL_flow", "MTL_flow_keepalive", "LTL_flow", "LTL_flow_keepalive", "MTL_inlet",
    "MTL_outlet", "LTL_inlet", "LTL_outlet", "video_uplink", "video_downlink", "video_rate",
    "nominal_uplink", "peak_uplink", "peak_uplink_duration", "nominal_downlink",
    "peak_downlink", "peak_downlink_duration", "nominal_1553", "peak_1553",
    "peak_1553_duration", "nominal_ethernet", "peak_ethernet", "peak_ethernet_duration",
    "nominal_HRL", "peak_HRL", "peak_HRL_duration"};

const std::vector<std::string> moduleColumnsButKey = {
    "acronym", "MTL_min", "MTL_max", "MTL_RFCA_min", "MTL_RFCA_max", "LTL_min", "LTL_max",
    "LTL_RFCA_min", "LTL_RFCA_max", "MTL_total", "acoustics"};

std::vector<Row> halvaneRows()
{
    // Run 1's table filled, and no other table in the output database.
    const auto fullTableAlone = [](const std::string&) {
        EXPECT_EQ(count("fleen1"), "80\n");
        EXPECT_EQ(sql("vesk_output", "SHOW TABLES"), "fleen1\n");
    };
    std::vector<Row> rows = {
        fails("halvane_run_not_a_number", "halvane", halvaneArgs("abc"),
              "No rows in query \"select selection.* from selection,racks where run=0 "),
        fails("halvane_negative_run_without_rows", "halvane", halvaneArgs("-3"),
              "No rows in query \"select selection.* from selection,racks where run=-3 "),
        // Beyond int the number is held at its end of the range, never wrapped
        // round onto another run's number (4294967297 would be run 1).
        fails("halvane_run_beyond_int", "halvane", halvaneArgs("4294967297"),
              "No rows in query \"select selection.* from selection,racks where run=2147483647 "),
        fails("halvane_negative_run_beyond_int", "halvane", halvaneArgs("-4294967295"),
              "No rows in query \"select selection.* from selection,racks where run=-2147483648 "),
        succeeds("halvane_negative_run_looked_up", "halvane", halvaneArgs("-1"),
                 negativeRun("fleen_neg"), "",
                 [](const std::string&) {
                     EXPECT_EQ(count("fleen_neg"), "80\n");
                     EXPECT_EQ(count("fleen1"), "80\n");
                 }),
        fails("halvane_run_without_runs_row", "halvane", halvaneArgs("9"),
              "No rows in query \"select min,max,tblname,numcombos,newsams from runs where idx=9\n",
              "INSERT INTO selection SELECT 9, rack, status FROM selection WHERE run = 1;"),
        fails("halvane_refused_login", "halvane",
              {"1", "127.0.0.1", "root", "not-the-password", "vesk_data", "vesk_output"},
              accessDenied),
        fails("halvane_unknown_output_database", "halvane",
              {"1", "127.0.0.1", "root", "@pw", "vesk_data", "no_such_db"},
              "Failed to connect to database: Error: Unknown database 'no_such_db'"),
        fails("halvane_missing_column_runs_newsams", "halvane", halvaneArgs("1"),
              "Unknown column 'newsams'", "ALTER TABLE runs DROP COLUMN newsams;"),
        fails("halvane_missing_column_runs_numcombos", "halvane", halvaneArgs("1"),
              "Unknown column 'numcombos'", "ALTER TABLE runs DROP COLUMN numcombos;"),
        fails("halvane_missing_column_selection_status", "halvane", halvaneArgs("1"),
              "No field \"status\"", "ALTER TABLE selection DROP COLUMN status;"),
        fails("halvane_missing_column_racks_idx", "halvane", halvaneArgs("1"),
              "Unknown column 'racks.idx'", "ALTER TABLE racks DROP COLUMN idx;"),
        fails("halvane_missing_column_racks_sams", "halvane", halvaneArgs("1"),
              "Unknown column 'sams'", "ALTER TABLE racks DROP COLUMN sams;"),
        fails("halvane_missing_column_runcons_cons", "halvane", halvaneArgs("1"),
              "Unknown column 'cons'", "ALTER TABLE runcons DROP COLUMN cons;"),
        fails("halvane_missing_column_constraints_trigger", "halvane", halvaneArgs("1"),
              "Unknown column 'trigger'", "ALTER TABLE constraints DROP COLUMN `trigger`;"),
        fails("halvane_missing_column_sums_outputfield", "halvane", halvaneArgs("1"),
              "Unknown column 'outputfield'", "ALTER TABLE sums DROP COLUMN outputfield;"),
        succeeds("halvane_nulls_read_as_zero", "halvane", halvaneArgs("1"),
                 nullColumns("runs", {"newsams"}) + nullColumns("racks", {"sams"}) +
                     nullColumns("constraints", {"rack", "trigger"}) +
                     nullColumns("sums", {"increment", "name", "red", "green", "blue", "symbol"}),
                 "",
                 [](const std::string&) {
                     EXPECT_EQ(count("fleen1"), "80\n");
                     EXPECT_EQ(count("fleen1", "needssams <> 0"), "0\n");
                 }),
        succeeds("halvane_null_status_is_drawable", "halvane", halvaneArgs("1"),
                 nullColumns("selection", {"status"}), "",
                 [](const std::string&) {
                     EXPECT_EQ(count("fleen1"), "80\n");
                     // No rack flies always any more, so some size-2 draw leaves rack 0 out.
                     EXPECT_NE(count("fleen1", "selects LIKE '0%'"), "0\n");
                 }),
        succeeds("halvane_null_numcombos_gives_an_empty_table", "halvane", halvaneArgs("1"),
                 nullColumns("runs", {"numcombos"}), "",
                 [](const std::string&) { EXPECT_EQ(count("fleen1"), "0\n"); }),
        fails("halvane_null_limits_are_refused", "halvane", halvaneArgs("1"),
              "Minimum number of racks is set too low for number of always-selected.\n",
              nullColumns("runs", {"min", "max", "numcombos", "tblname"})),
        fails("halvane_null_tblname", "halvane", halvaneArgs("1"), "Incorrect table name ''",
              nullColumns("runs", {"tblname"})),
        succeeds("halvane_255_racks", "halvane", halvaneArgs("1"), racksUpTo(254), "",
                 [](const std::string&) {
                     EXPECT_EQ(count("fleen1"), "80\n");
                     EXPECT_EQ(count("fleen1", "CHAR_LENGTH(selects) <> 255"), "0\n");
                 }),
        fails("halvane_256th_rack", "halvane", halvaneArgs("1"),
              "Too many racks for the selection string: 256 vs. 255\n", racksUpTo(255)),
        succeeds("halvane_injection_text", "halvane", halvaneArgs("1"), nastyStation(), "",
                 [](const std::string&) {
                     EXPECT_EQ(count(nasty), "80\n");
                     EXPECT_EQ(sql("information_schema",
                                   "SELECT COUNT(*) FROM columns WHERE table_name = " +
                                       sqlLiteral(nasty) + " AND column_name IN (" +
                                       sqlLiteral(nasty + "f_ttl") + ", " + sqlLiteral(nasty + "f_xcd") + ")"),
                               "2\n");
                     // The constraint of that name still brings rack 5 with rack 4.
                     EXPECT_EQ(count(nasty, "SUBSTRING(selects, 5, 2) = '10'"), "0\n");
                 }),
        // A NUL byte is part of the name: run 2 names no table of run 1.
        fails("halvane_nul_in_table_name", "halvane", halvaneArgs("2"),
              "Failure to execute: \n\tYou have an error in your SQL syntax",
              copyOfRunOne(2, withNul("fleen1", "x"))),
        succeeds("halvane_nul_in_constraint_name", "halvane", halvaneArgs("1"),
                 "UPDATE runcons SET cons = " + withNul("pair", "x") + ";", "",
                 [](const std::string&) {
                     // No constraint of that name, so rack 5 is never drawn.
                     EXPECT_EQ(count("fleen1", "SUBSTRING(selects, 6, 1) = '1'"), "0\n");
                 }),
        succeeds("halvane_nul_in_stored_names", "halvane", halvaneArgs("1"), nulStation(), "",
                 [](const std::string&) {
                     EXPECT_EQ(count("fleen1"), "80\n");
                     // The constraint of that name still brings rack 5 with rack 4.
                     EXPECT_EQ(count("fleen1", "SUBSTRING(selects, 5, 2) = '10'"), "0\n");
                     EXPECT_NE(count("fleen1", "SUBSTRING(selects, 5, 2) = '11'"), "0\n");
                 }),
        // What the server will not take in the new table, or will not let
        // this user do to it, is met on a trial table before the drop.
        fails("halvane_extra_column_outside_the_bmp", "halvane", halvaneArgs("1"),
              "Failure to execute: \n\tInvalid utf8mb4 character string: 'band\\xF0\\x9F\\x98\\x80_ttl'",
              "ALTER TABLE sums MODIFY outputfield VARCHAR(48) CHARACTER SET utf8mb4 NOT NULL;"
              "UPDATE sums SET outputfield = CONCAT('band', CONVERT(UNHEX('F09F9880') USING utf8mb4))"
              " WHERE outputfield = 'bandwidth';"),
        succeeds("halvane_user_with_the_rights_it_needs", "halvane",
                 {"1", "127.0.0.1", "writer", "pw", "vesk_data", "vesk_output"},
                 userWhoMay("writer", "SELECT, INSERT, DROP, CREATE, ALTER"), "",
                 fullTableAlone),
        succeeds("halvane_user_who_may_also_make_temporary_tables", "halvane",
                 {"1", "127.0.0.1", "writer", "pw", "vesk_data", "vesk_output"},
                 userWhoMay("writer",
                            "SELECT, INSERT, DROP, CREATE, ALTER, CREATE TEMPORARY TABLES"),
                 "", fullTableAlone),
        // Names the server tells apart, though a locale's case folding
        // makes them one.
        succeeds("halvane_sharp_s_and_capital_sharp_s", "halvane", halvaneArgs("1"),
                 "ALTER TABLE sums MODIFY outputfield VARCHAR(48) CHARACTER SET utf8mb4 NOT NULL;"
                 "INSERT INTO sums (outputfield, increment) VALUES ('\u00df', 0), ('\u1e9e', 0);",
                 "", [](const std::string&) {
                     EXPECT_EQ(sql("information_schema",
                                   "SELECT COUNT(*) FROM columns WHERE table_name = 'fleen1' AND"
                                   " BINARY column_name IN ('\u00df_ttl', '\u00df_xcd',"
                                   " '\u1e9e_ttl', '\u1e9e_xcd')"),
                               "4\n");
                 }),
        // In another database a results table may bear a planning table's name.
        succeeds("halvane_planning_table_name_in_the_output_database", "halvane",
                 halvaneArgs("1"), "UPDATE runs SET tblname = 'racks';", "",
                 [](const std::string&) { EXPECT_EQ(count("racks"), "80\n"); }),
        succeeds("halvane_rack_numbered_at_the_end_of_int", "halvane", halvaneArgs("1"),
                 "INSERT INTO racks (idx, acronym, partner, location, sams, attached)"
                 " VALUES (2147483647, 'FAR', 'CSA', 0, 0, 0);"
                 "INSERT INTO selection VALUES (1, 2147483647, 2);",
                 "", [](const std::string&) {
                     EXPECT_EQ(count("fleen1"), "80\n");
                     // Always selected: the last of seven flags in every row.
                     EXPECT_EQ(count("fleen1", "selects NOT LIKE '1_____1'"), "0\n");
                 }),
    };
    // A user who may do all but one of what the run does to the new table,
    // with and without the right to make the temporary trial table.
    for (std::string temporary : {"", ", CREATE TEMPORARY TABLES"}) {
        for (std::string right : {"CREATE", "ALTER", "INSERT", "DROP"}) {
            std::string user = "no" + right;
            std::string others;
            for (std::string other : {"SELECT", "INSERT", "DROP", "CREATE", "ALTER"})
                if (other != right)
                    others += (others.empty() ? "" : ", ") + other;
            rows.push_back(fails("halvane_user_without_" + right +
                                     (temporary.empty() ? "" : "_who_may_make_temporary_tables"),
                                 "halvane",
                                 {"1", "127.0.0.1", user, "pw", "vesk_data", "vesk_output"},
                                 "Failure to execute: \n\t" + right +
                                     " command denied to user '" + user + "'",
                                 userWhoMay(user, others + temporary)));
        }
    }
    // The rights on the run's own table alone, as the Parts' statements
    // need them: no trial table can be made, and none is needed.
    rows.push_back(succeeds(
        "halvane_user_with_rights_on_its_table_only", "halvane",
        {"1", "127.0.0.1", "tabled", "pw", "vesk_data", "vesk_output"},
        "CREATE OR REPLACE USER tabled@'%' IDENTIFIED BY 'pw';"
        "GRANT SELECT ON vesk_data.* TO tabled@'%';"
        "GRANT SELECT, INSERT, CREATE, DROP, ALTER ON vesk_output.fleen1 TO tabled@'%';",
        "", fullTableAlone));
    // The run number and some of the settings: the defaults would reach a
    // database the user never named.
    const std::vector<std::string> settings = {"127.0.0.1", "root", "@pw", "vesk_data",
                                               "vesk_output", "extra", "more"};
    for (size_t words : {1, 2, 3, 4, 6, 7}) {
        std::vector<std::string> args = {"1"};
        args.insert(args.end(), settings.begin(), settings.begin() + words);
        rows.push_back(fails("halvane_" + std::to_string(words) + "_settings", "halvane", args,
                             "Usage: " + binDir() + "/halvane" + halvaneUsageTail));
    }
    // The output database may be the planning database; a results table
    // must then not take the place of a planning table.
    for (const std::string& table : planningTables)
        rows.push_back(fails("halvane_results_table_named_" + table + "_in_the_planning_database",
                             "halvane", {"1", "127.0.0.1", "root", "@pw", "vesk_data", "vesk_data"},
                             "The results table \"" + table +
                                 "\" would replace a table of the planning database.\n",
                             "UPDATE runs SET tblname = " + sqlLiteral(table) + ";"));
    for (const std::string& table : planningTables) {
        if (table == "locations" || table == "modules")
            continue;
        rows.push_back(fails("halvane_missing_table_" + table, "halvane", halvaneArgs("1"),
                             "Table 'vesk_data." + table + "' doesn't exist",
                             "DROP TABLE " + table + ";"));
    }
    return rows;
}

std::vector<Row> kelvoryRows()
{
    auto combosLines = [](const std::string& dir) {
        return linesOf(readFile(dir + "/combos.txt"));
    };
    std::vector<Row> rows = {
        fails("kelvory_run_not_a_number", "kelvory", kelvoryArgs("abc"),
              "No rows in query \"select * from runs where idx=0\n"),
        fails("kelvory_negative_run_without_row", "kelvory", kelvoryArgs("-3"),
              "No rows in query \"select * from runs where idx=-3\n"),
        fails("kelvory_run_beyond_int", "kelvory", kelvoryArgs("4294967297"),
              "No rows in query \"select * from runs where idx=2147483647\n"),
        succeeds("kelvory_negative_run_looked_up", "kelvory", kelvoryArgs("-1"),
                 negativeRun("fleen1")),
        fails("kelvory_run_without_runs_row", "kelvory", kelvoryArgs("9"),
              "No rows in query \"select * from runs where idx=9\n"),
        fails("kelvory_refused_login", "kelvory",
              kelvoryArgs("1", "@dir/report.ps", "@dir/combos.txt", "not-the-password"),
              accessDenied),
        fails("kelvory_unwritable_report", "kelvory",
              kelvoryArgs("1", "@dir/missing/report.ps"),
              "Cannot write the file \"@dir/missing/report.ps\".\n"),
        fails("kelvory_unwritable_combinations_file", "kelvory",
              kelvoryArgs("1", "@dir/report.ps", "@dir/missing/combos.txt"),
              "Cannot write the file \"@dir/missing/combos.txt\".\n"),
        fails("kelvory_missing_results_table", "kelvory", kelvoryArgs("1"),
              "Table 'vesk_output.fleen1' doesn't exist", "", "DROP TABLE fleen1;"),
        fails("kelvory_missing_column_runs_name", "kelvory", kelvoryArgs("1"),
              "No field \"name\" in \"select * from runs where idx=1\"\n",
              "ALTER TABLE runs DROP COLUMN name;"),
        fails("kelvory_missing_column_runs_upmass", "kelvory", kelvoryArgs("1"),
              "No field \"upmass\"", "ALTER TABLE runs DROP COLUMN upmass;"),
        fails("kelvory_missing_column_runs_tblname", "kelvory", kelvoryArgs("1"),
              "No field \"tblname\"", "ALTER TABLE runs DROP COLUMN tblname;"),
        fails("kelvory_missing_column_racks_partner", "kelvory", kelvoryArgs("1"),
              "Unknown column 'partner'", "ALTER TABLE racks DROP COLUMN partner;"),
        fails("kelvory_missing_column_racks_crew_time", "kelvory", kelvoryArgs("1"),
              "No field \"crew_time\"", "ALTER TABLE racks DROP COLUMN crew_time;"),
        fails("kelvory_missing_column_racks_peak_HRL", "kelvory", kelvoryArgs("1"),
              "No field \"peak_HRL\"", "ALTER TABLE racks DROP COLUMN peak_HRL;"),
        fails("kelvory_missing_column_locations_RFCA", "kelvory", kelvoryArgs("1"),
              "Unknown column 'locations.RFCA'", "ALTER TABLE locations DROP COLUMN RFCA;"),
        fails("kelvory_missing_column_modules_MTL_total", "kelvory", kelvoryArgs("1"),
              "Unknown column 'modules.MTL_total'", "ALTER TABLE modules DROP COLUMN MTL_total;"),
        fails("kelvory_missing_column_modules_acoustics", "kelvory", kelvoryArgs("1"),
              "Unknown column 'modules.acoustics'", "ALTER TABLE modules DROP COLUMN acoustics;"),
        fails("kelvory_missing_column_selection_status", "kelvory", kelvoryArgs("1"),
              "Unknown column 'selection.status'", "ALTER TABLE selection DROP COLUMN status;"),
        fails("kelvory_missing_column_constraints_trigger", "kelvory", kelvoryArgs("1"),
              "Unknown column 'trigger'", "ALTER TABLE constraints DROP COLUMN `trigger`;"),
        fails("kelvory_missing_column_results_any_exceeded_inc", "kelvory", kelvoryArgs("1"),
              "Unknown column 'any_exceeded_inc'", "",
              "ALTER TABLE fleen1 DROP COLUMN any_exceeded_inc;"),
        fails("kelvory_missing_column_results_selects", "kelvory", kelvoryArgs("1"),
              "Unknown column 'selects'", "", "ALTER TABLE fleen1 DROP COLUMN selects;"),
        fails("kelvory_missing_column_results_selectednum", "kelvory", kelvoryArgs("1"),
              "Unknown column 'selectednum'", "", "ALTER TABLE fleen1 DROP COLUMN selectednum;"),
        succeeds("kelvory_null_run_values", "kelvory", kelvoryArgs("1"),
                 nullColumns("runs", runColumnsButKeys), "",
                 [](const std::string& dir) {
                     EXPECT_TRUE(contains(readFile(dir + "/report.ps"),
                                          "RUNX TEXTCELL add RUNY 0 () [\n()\n()\n()\n()\n()\n()"
                                          "\n()\n()\n()\n] tableColumn\n"));
                 }),
        succeeds("kelvory_null_rack_figures", "kelvory", kelvoryArgs("1"),
                 nullColumns("racks", rackFigures)),
        succeeds("kelvory_null_module_and_location_figures", "kelvory", kelvoryArgs("1"),
                 nullColumns("modules", moduleColumnsButKey) +
                     nullColumns("locations", {"RFCA"})),
        succeeds("kelvory_null_status_and_constraints", "kelvory", kelvoryArgs("1"),
                 nullColumns("selection", {"status"}) +
                     nullColumns("constraints", {"rack", "trigger"})),
        succeeds("kelvory_null_results", "kelvory", kelvoryArgs("1"), "",
                 nullColumns("fleen1", {"any_exceeded_inc"}),
                 [=](const std::string& dir) { EXPECT_EQ(combosLines(dir).size(), 2u); }),
        succeeds("kelvory_null_selection_sizes", "kelvory", kelvoryArgs("1"), "",
                 everyoneSucceeds + nullColumns("fleen1", {"selectednum"})),
        fails("kelvory_null_tblname", "kelvory", kelvoryArgs("1"), "Incorrect table name ''",
              nullColumns("runs", {"tblname"})),
        fails("kelvory_null_acronyms", "kelvory", kelvoryArgs("1"),
              "The rack acronym \"\" is used by more than one rack.\n",
              nullColumns("racks", {"acronym"})),
        fails("kelvory_null_location", "kelvory", kelvoryArgs("1"),
              "No rows in query \"select racks.*", nullColumns("racks", {"location"})),
        fails("kelvory_selection_strings_too_long", "kelvory", kelvoryArgs("1"),
              "Selection string is the wrong size. Possible data corruption?\n", "",
              everyoneSucceeds + "UPDATE fleen1 SET selects = CONCAT(selects, '0');"),
        fails("kelvory_selection_strings_too_short", "kelvory", kelvoryArgs("1"),
              "Selection string is the wrong size. Possible data corruption?\n", "",
              everyoneSucceeds + "UPDATE fleen1 SET selects = SUBSTRING(selects, 2);"),
        fails("kelvory_null_selection_strings", "kelvory", kelvoryArgs("1"),
              "Selection string is the wrong size. Possible data corruption?\n", "",
              everyoneSucceeds + nullColumns("fleen1", {"selects"})),
        afterPipeline(succeeds("kelvory_255_racks", "kelvory", kelvoryArgs("1"), racksUpTo(254),
                               everyoneSucceeds, [=](const std::string& dir) {
                                   std::vector<std::string> lines = combosLines(dir);
                                   ASSERT_EQ(lines.size(), 22u);
                                   EXPECT_EQ(lines[2].size(), 2u * 255);
                               })),
        afterPipeline(succeeds("kelvory_injection_text", "kelvory", kelvoryArgs("1"),
                               nastyStation(), everyoneSucceeds, [](const std::string& dir) {
                                   std::string shown = postScriptText(dir + "/report.ps");
                                   EXPECT_TRUE(contains(shown, nastyShown)) << shown;
                                   EXPECT_TRUE(contains(readFile(dir + "/combos.txt"),
                                                        "SAMS\t" + nasty + "\tBIO\t"));
                                   EXPECT_TRUE(contains(readFile(dir + "/combos.txt"),
                                                        "NASA\tESA\t" + nasty + "\t"));
                               })),
        fails("kelvory_nul_in_table_name", "kelvory", kelvoryArgs("2"),
              "Failure to execute: \n\tYou have an error in your SQL syntax",
              copyOfRunOne(2, withNul("fleen1", "x"))),
        afterPipeline(succeeds(
            "kelvory_nul_in_stored_names", "kelvory", kelvoryArgs("1"), nulStation(),
            everyoneSucceeds, [](const std::string& dir) {
                std::string report = readFile(dir + "/report.ps");
                EXPECT_TRUE(contains(report, "(" + nulText("A", "RK") + ")")) << report;
                EXPECT_TRUE(contains(report, "/RUNNAME (" + nulText("Incre", "ment") + ") def"));
                std::string combos = readFile(dir + "/combos.txt");
                EXPECT_TRUE(contains(combos, "SAMS\t" + nulText("A", "RK") + "\tBIO\t"));
                EXPECT_TRUE(contains(combos, "NASA\tESA\t" + nulText("JA", "XA") + "\t"));
            })),
        // Several rows for one rack that are not several racks: the first
        // row is used.
        succeeds("kelvory_location_held_twice", "kelvory", kelvoryArgs("1"),
                 "ALTER TABLE locations DROP PRIMARY KEY; INSERT INTO locations VALUES (0, 1, 1);"),
    };
    for (const std::string& table : planningTables) {
        if (table == "sums")
            continue;
        rows.push_back(fails("kelvory_missing_table_" + table, "kelvory", kelvoryArgs("1"),
                             "Table 'vesk_data." + table + "' doesn't exist",
                             "DROP TABLE " + table + ";"));
    }
    return rows;
}

std::vector<Row> tressikRows()
{
    std::vector<Row> rows = {
        fails("tressik_refused_login", "tressik",
              tressikArgs("fleen1", "@dir/resources.ps", "not-the-password"), accessDenied),
        fails("tressik_unwritable_document", "tressik",
              tressikArgs("fleen1", "@dir/missing/resources.ps"),
              "Cannot write the file \"@dir/missing/resources.ps\".\n"),
        fails("tressik_missing_results_table", "tressik", tressikArgs("no_such_table"),
              "Table 'vesk_output.no_such_table' doesn't exist"),
        fails("tressik_missing_sums_table", "tressik", tressikArgs("fleen1"),
              "Table 'vesk_data.sums' doesn't exist", "DROP TABLE sums;"),
        fails("tressik_empty_results_table", "tressik", tressikArgs("fleen1"),
              "No rows in query \"select count(idx) from `fleen1` group by selectednum\n", "",
              "DELETE FROM fleen1;"),
        fails("tressik_missing_column_results_crewtime_xcd", "tressik", tressikArgs("fleen1"),
              "Unknown column 'crewtime_xcd'", "", "ALTER TABLE fleen1 DROP COLUMN crewtime_xcd;"),
        fails("tressik_missing_column_results_selectednum", "tressik", tressikArgs("fleen1"),
              "Unknown column 'selectednum'", "", "ALTER TABLE fleen1 DROP COLUMN selectednum;"),
        fails("tressik_missing_extra_column", "tressik", tressikArgs("fleen1"),
              "Unknown column 'bandwidth_xcd'", "", "ALTER TABLE fleen1 DROP COLUMN bandwidth_xcd;"),
        fails("tressik_missing_column_sums_increment", "tressik", tressikArgs("fleen1"),
              "Unknown column 'increment'", "ALTER TABLE sums DROP COLUMN increment;"),
        fails("tressik_missing_column_sums_symbol", "tressik", tressikArgs("fleen1"),
              "No field \"symbol\"", "ALTER TABLE sums DROP COLUMN symbol;"),
        fails("tressik_missing_column_sums_red", "tressik", tressikArgs("fleen1"),
              "No field \"red\"", "ALTER TABLE sums DROP COLUMN red;"),
        fails("tressik_missing_column_sums_name", "tressik", tressikArgs("fleen1"),
              "No field \"name\"", "ALTER TABLE sums DROP COLUMN name;"),
        fails("tressik_symbol_outside_the_glyphs", "tressik", tressikArgs("fleen1"),
              "Unknown symbol \"showpage\" for the sums row with outputfield \"bandwidth\"\n",
              "UPDATE sums SET symbol = 'showpage' WHERE outputfield = 'bandwidth';"),
        fails("tressik_null_symbol", "tressik", tressikArgs("fleen1"),
              "Unknown symbol \"\" for the sums row with outputfield \"bandwidth\"\n",
              nullColumns("sums", {"symbol"})),
        succeeds("tressik_symbol_of_a_row_not_drawn", "tressik", tressikArgs("fleen1"),
                 "UPDATE sums SET symbol = 'showpage' WHERE outputfield = 'waste';"),
        succeeds("tressik_null_sums_figures", "tressik", tressikArgs("fleen1"),
                 nullColumns("sums", {"name", "red", "green", "blue"}), "",
                 [](const std::string& dir) {
                     EXPECT_TRUE(contains(readFile(dir + "/resources.ps"),
                                          "0 0 0 setrgbcolor (square) 0 ["));
                 }),
        succeeds("tressik_null_results_read_as_zero", "tressik", tressikArgs("fleen1"), "",
                 nullColumns("fleen1", tressikColumns), [](const std::string& dir) {
                     std::vector<std::vector<double>> lines =
                         drawnLines(readFile(dir + "/resources.ps"));
                     ASSERT_EQ(lines.size(), 16u);
                     for (const std::vector<double>& line : lines)
                         EXPECT_EQ(line, std::vector<double>(4, 100));
                 }),
        // Read in the order of the run: the colour before the glyph.
        fails("tressik_missing_columns_sums_red_and_symbol", "tressik", tressikArgs("fleen1"),
              "No field \"red\"", "ALTER TABLE sums DROP COLUMN red, DROP COLUMN symbol;"),
        fails("tressik_colour_beyond_the_real_range", "tressik", tressikArgs("fleen1"),
              "Column \"red\" of table \"sums\" gives \"1e39\", a number PostScript cannot read.\n",
              "UPDATE sums SET red = 1e39;"),
        fails("tressik_point_beyond_the_real_range", "tressik", tressikArgs("fleen1"),
              "Column \"energy_crewtend_xcd\" of table \"fleen1\" gives \"-5e+39\", a number"
              " PostScript cannot read.\n",
              "", "UPDATE fleen1 SET energy_crewtend_xcd = 1e39 WHERE idx = 1;"),
        // Shown inside strings, such numbers are text and stay as written.
        succeeds("tressik_colour_at_the_end_of_the_real_range", "tressik", tressikArgs("fleen1"),
                 "UPDATE sums SET red = 3.40282e38, green = -3.40282e38, blue = 1e-50;", "",
                 [](const std::string& dir) {
                     EXPECT_TRUE(contains(readFile(dir + "/resources.ps"),
                                          "3.40282e+38 -3.40282e+38 1e-50 setrgbcolor (square)"));
                 }),
        succeeds("tressik_nul_in_stored_names", "tressik", tressikArgs("fleen1"), nulStation(),
                 "", [](const std::string& dir) {
                     EXPECT_TRUE(contains(readFile(dir + "/resources.ps"),
                                          " (" + nulText("Band", "width") + ")\n] tableColumn"));
                 }),
        afterPipeline(succeeds("tressik_injection_text", "tressik", tressikArgs(nasty),
                               nastyStation(), "", [](const std::string& dir) {
                                   std::string shown = postScriptText(dir + "/resources.ps");
                                   EXPECT_TRUE(contains(shown, nastyShown)) << shown;
                               })),
    };
    // Colours stored as text that reads as no finite number.
    struct StoredColour {
        std::string name, component, text;
    };
    for (const StoredColour& c : {StoredColour{"nan", "red", "nan"},
                                  StoredColour{"beyond_double", "green", "1e999"},
                                  StoredColour{"minus_infinity", "blue", "-inf"}})
        rows.push_back(fails("tressik_colour_" + c.name, "tressik", tressikArgs("fleen1"),
                             "Column \"" + c.component + "\" of table \"sums\" gives \"" + c.text +
                                 "\", a number PostScript cannot read.\n",
                             "ALTER TABLE sums MODIFY " + c.component + " VARCHAR(20);"
                             "UPDATE sums SET " + c.component + " = " + sqlLiteral(c.text) + ";"));
    return rows;
}

std::vector<Row> pordinRows()
{
    auto successes = [](const std::string& dir) {
        return dataArray(readFile(dir + "/runtime.ps"), "DATAY");
    };
    std::vector<Row> rows = {
        fails("pordin_tick_size_not_a_number", "pordin", pordinArgs("abc", "20", "fleen1"),
              "The tick size must be a positive number of hours: abc\n"),
        fails("pordin_negative_tick_size", "pordin", pordinArgs("-5", "20", "fleen1"),
              "The tick size must be a positive number of hours: -5\n"),
        succeeds("pordin_order_zero", "pordin", pordinArgs("10", "0", "fleen1"), "",
                 everyoneSucceeds,
                 [=](const std::string& dir) { EXPECT_EQ(successes(dir), "0\n0\n0\n0\n"); }),
        succeeds("pordin_order_not_a_number", "pordin", pordinArgs("10", "many", "fleen1"), "",
                 everyoneSucceeds,
                 [=](const std::string& dir) { EXPECT_EQ(successes(dir), "0\n0\n0\n0\n"); }),
        fails("pordin_refused_login", "pordin",
              pordinArgs("10", "20", "fleen1", "@dir/runtime.ps", "not-the-password"),
              accessDenied),
        fails("pordin_unwritable_document", "pordin",
              pordinArgs("10", "20", "fleen1", "@dir/missing/runtime.ps"),
              "Cannot write the file \"@dir/missing/runtime.ps\".\n"),
        fails("pordin_missing_results_table", "pordin", pordinArgs("10", "20", "no_such_table"),
              "Table 'vesk_output.no_such_table' doesn't exist"),
        fails("pordin_missing_column_runtime_ttl", "pordin", pordinArgs("10", "20", "fleen1"),
              "Unknown column 'runtime_ttl'", "", "ALTER TABLE fleen1 DROP COLUMN runtime_ttl;"),
        fails("pordin_missing_column_any_exceeded_inc", "pordin", pordinArgs("10", "20", "fleen1"),
              "Unknown column 'any_exceeded_inc'", "",
              "ALTER TABLE fleen1 DROP COLUMN any_exceeded_inc;"),
        succeeds("pordin_null_runtimes", "pordin", pordinArgs("10", "20", "fleen1"), "",
                 everyoneSucceeds + nullColumns("fleen1", {"runtime_ttl"}),
                 [](const std::string& dir) {
                     std::string doc = readFile(dir + "/runtime.ps");
                     EXPECT_EQ(dataArray(doc, "DATAX"), "0\n0\n0\n0\n");
                     EXPECT_EQ(dataArray(doc, "DATAY"), "100\n100\n100\n100\n");
                 }),
        succeeds("pordin_null_verdicts", "pordin", pordinArgs("10", "20", "fleen1"), "",
                 nullColumns("fleen1", {"any_exceeded_inc"}), [](const std::string& dir) {
                     std::string doc = readFile(dir + "/runtime.ps");
                     EXPECT_EQ(dataArray(doc, "DATAX"), "0\n");
                     EXPECT_EQ(dataArray(doc, "DATAY"), "0\n");
                 }),
        fails("pordin_runtime_beyond_the_real_range", "pordin", pordinArgs("10", "20", "fleen1"),
              // The mean of twenty times 1e39, as the server computes it.
              "Column \"runtime_ttl\" of table \"fleen1\" gives \"1.0000000000000002e39\", a"
              " number PostScript cannot read.\n",
              "", everyoneSucceeds + "UPDATE fleen1 SET runtime_ttl = 1e39;"),
        afterPipeline(succeeds("pordin_injection_text", "pordin", pordinArgs("10", "20", nasty),
                               nastyStation())),
    };
    return rows;
}

std::vector<Row> allRows()
{
    std::vector<Row> rows;
    for (auto part : {halvaneRows, kelvoryRows, tressikRows, pordinRows})
        for (Row& row : part())
            rows.push_back(row);
    return rows;
}

class BadInput : public testing::TestWithParam<Row> {
protected:
    static void SetUpTestSuite()
    {
        resetDatabases();
        sql("vesk_data", station);
        fillRun();
        sql("mysql", copyTables("vesk_data", "pristine_data", planningTables) +
                         copyTables("vesk_output", "pristine_output", outputTables));
    }

    void SetUp() override
    {
        dir = makeTempDir();
        sql("mysql", copyTables("pristine_data", "vesk_data", planningTables) +
                         copyTables("pristine_output", "vesk_output", outputTables));
    }

    void TearDown() override { removeTree(dir); }

    std::string dir;
};

std::string nameOf(const testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

// One failing run: the message, the status, and nothing changed.
void expectCleanFailure(const Row& row, const std::string& dir, bool targetsExist)
{
    std::vector<std::string> targets = targetsOf(row.args, dir);
    if (targetsExist)
        for (const std::string& target : targets)
            writeFile(target, "earlier " + target + "\n");
    std::string before = filesIn(dir);

    Outcome outcome = runProgram(row.program, expandAll(row.args, dir));
    std::string said = outcome.out + outcome.err;
    std::string context = targetsExist ? " (files there before)" : " (no files before)";
    EXPECT_EQ(outcome.signal, 0) << said << context;
    EXPECT_EQ(outcome.status, 1) << said << context;
    EXPECT_TRUE(contains(said, expand(row.message, dir)))
        << "said:\n" << said << "\nexpected to hold:\n" << expand(row.message, dir) << context;
    if (!contains(row.message, "Usage:")) {
        EXPECT_FALSE(contains(said, "Usage:")) << said;
    }
    EXPECT_FALSE(contains(said, "Sanitizer")) << said;

    EXPECT_EQ(filesIn(dir), before) << context;
    if (!targetsExist)
        return;
    for (const std::string& target : targets) {
        if (fileExists(target)) {
            EXPECT_EQ(readFile(target), "earlier " + target + "\n") << target;
        }
    }
}

TEST_P(BadInput, Holds)
{
    const Row& row = GetParam();
    if (!row.planning.empty())
        sql("vesk_data", row.planning);
    if (row.pipeline) {
        fillRun();
        if (HasFatalFailure())
            return;
    }
    if (!row.output.empty())
        sql("vesk_output", row.output);

    if (row.kind == Kind::MustFail) {
        std::string state = mainServerState();
        expectCleanFailure(row, dir, false);
        if (!targetsOf(row.args, dir).empty())
            expectCleanFailure(row, dir, true);
        EXPECT_TRUE(mainServerState() == state) << "the databases changed";
        return;
    }

    Outcome outcome = runProgram(row.program, expandAll(row.args, dir));
    ASSERT_EQ(outcome.signal, 0) << outcome.out << outcome.err;
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");
    for (const std::string& target : targetsOf(row.args, dir)) {
        ASSERT_TRUE(fileExists(target)) << target;
        if (target.size() > 3 && target.compare(target.size() - 3, 3, ".ps") == 0)
            expectCleanRendering(target, 2);
    }
    if (row.check)
        row.check(dir);
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInput, testing::ValuesIn(allRows()), nameOf);

// A server of the test's own beside the harness's, started the same way on
// a copy of the same prepared data directory, that a case can stop while a
// program waits on it.
class SecondServer {
public:
    SecondServer() : dir(makeTempDir()), socket(dir + "/mysqld.sock") {}
    ~SecondServer()
    {
        stop();
        removeTree(dir);
    }

    // Starts the server; the first start copies the template and the main
    // server's two databases.
    void start()
    {
        bool fresh = !fileExists(dir + "/data");
        starter = startProgram(sourceDir() + "/tests/start-mariadb", {SUITE_DB_TEMPLATE_DIR, dir});
        while (!fileExists(dir + "/port") && !hasEnded(starter))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (hasEnded(starter)) {
            Outcome failed = finishProgram(starter);
            starter.pid = -1;
            FAIL() << failed.out << failed.err;
        }
        port = std::atoi(readFile(dir + "/port").c_str());
        if (fresh) {
            run("mysql",
                "ALTER USER root@'127.0.0.1' IDENTIFIED BY " + sqlLiteral(testPassword()) + ";");
            std::vector<std::string> dumpArgs = rootOverSocket(testSocket());
            dumpArgs.insert(dumpArgs.end(), {"--databases", "vesk_data", "vesk_output"});
            Outcome dump = runProgram("/usr/bin/mariadb-dump", dumpArgs);
            ASSERT_EQ(dump.status, 0) << dump.err;
            run("mysql", dump.out);
        }
    }

    // Stops the server as an administrator would, ending every connection,
    // and waits until it has gone.
    void stop()
    {
        if (starter.pid < 0)
            return;
        kill(starter.pid, SIGTERM);
        finishProgram(starter);
        starter.pid = -1;
    }

    std::string run(const std::string& db, const std::string& statements)
    {
        return sqlAt(socket, db, statements);
    }

    int port = 0;
    const std::string& socketPath() const { return socket; }

private:
    std::string dir, socket;
    StartedProgram starter;
};

// A program that waits on a table another session holds locked, while the
// server stops.
struct StoppedServerCase {
    std::string name;
    std::string program;
    std::vector<std::string> args;
    std::string lockedDatabase, lockedTable;
};

std::ostream& operator<<(std::ostream& out, const StoppedServerCase& c)
{
    return out << c.name;
}

class ServerStops : public testing::TestWithParam<StoppedServerCase> {
protected:
    static void SetUpTestSuite()
    {
        resetDatabases();
        sql("vesk_data", station);
        fillRun();
    }
    void SetUp() override { dir = makeTempDir(); }
    void TearDown() override { removeTree(dir); }
    std::string dir;
};

TEST_P(ServerStops, WhileAProgramWaits)
{
    const StoppedServerCase& c = GetParam();
    SecondServer server;
    server.start();
    if (HasFatalFailure())
        return;
    SqlRunner onSecond = [&](const std::string& db, const std::string& statements) {
        return server.run(db, statements);
    };
    std::string state = databaseState(onSecond);
    std::vector<std::string> targets = targetsOf(c.args, dir);
    for (const std::string& target : targets)
        writeFile(target, "earlier\n");
    std::string files = filesIn(dir);

    TableLock lock(c.lockedDatabase, c.lockedTable, server.socketPath());
    ASSERT_TRUE(lock.held());

    std::string harnessPort = std::getenv("MYSQL_TCP_PORT");
    setenv("MYSQL_TCP_PORT", std::to_string(server.port).c_str(), 1);
    StartedProgram program = startProgram(c.program, expandAll(c.args, dir));
    setenv("MYSQL_TCP_PORT", harnessPort.c_str(), 1);

    bool waits = waitsForTableLock(program, "%", server.socketPath());
    server.stop();
    Outcome outcome = finishProgram(program);
    lock.awaitEnd();
    ASSERT_TRUE(waits) << outcome.out << outcome.err;

    std::string said = outcome.out + outcome.err;
    EXPECT_EQ(outcome.signal, 0) << said;
    EXPECT_EQ(outcome.status, 1) << said;
    EXPECT_EQ(said.rfind("Failure to execute: \n\t", 0), 0u) << said;
    EXPECT_EQ(filesIn(dir), files);
    for (const std::string& target : targets)
        EXPECT_EQ(readFile(target), "earlier\n") << target;

    server.start();
    EXPECT_TRUE(databaseState(onSecond) == state) << "the databases changed";
}

std::vector<StoppedServerCase> stoppedServerCases()
{
    return {
        {"halvane", "halvane", halvaneArgs("1"), "vesk_data", "runs"},
        {"kelvory", "kelvory", kelvoryArgs("1"), "vesk_output", "fleen1"},
        {"tressik", "tressik", tressikArgs("fleen1"), "vesk_output", "fleen1"},
        {"pordin", "pordin", pordinArgs("10", "20", "fleen1"), "vesk_output", "fleen1"},
    };
}

INSTANTIATE_TEST_SUITE_P(Programs, ServerStops, testing::ValuesIn(stoppedServerCases()),
                         [](const testing::TestParamInfo<StoppedServerCase>& info) {
                             return info.param.name;
                         });

}  // namespace
