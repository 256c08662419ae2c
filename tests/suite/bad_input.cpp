/*
 * Builds the SQL, command lines and expected texts from which the table of bad-input rows is put
 * together. Most helpers only return strings: the SQL ones start from the data in station and
 * change or copy it, so they need its rows in place. The row builders share one private function
 * and add what their kind of row needs. Arguments keep their placeholders in a row until expand
 * puts in the folder and password. Only count and mainServerState query a server themselves;
 * databaseState leaves that to the runner it is given.
 */
#include "bad_input.h"

#include <gtest/gtest.h>

#include <utility>

namespace badinput {

const std::string nasty = "q'd\"b`s\\p();\n-- x) show (";
// Ends where nasty has its line break. The straight single quote becomes U+2019 and the backquote
// U+2018, while the double quote and backslash stay as they are.
const std::string nastyShown = "q\u2019d\"b\u2018s\\p();";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Other helpers rely on these values: copies are taken of run 1, added racks start at 6 because 0
// to 5 are taken, and the UPDATE statements pick rows by rack number, by partner 'JAXA' (racks 2
// and 5) or by 'bandwidth'.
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
// The table that run 1 of station names as its tblname.
const std::vector<std::string> outputTables = {"fleen1"};

// The names go into the SQL unquoted, so they must be plain identifiers. The two databases must
// differ, as the target is dropped before anything is read. LIKE copies columns and indexes but no
// foreign keys, so the order of the tables does not matter.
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
    // Two digits make one byte: "4142" gives "AB". An odd last digit is ignored, and std::stoi
    // throws on text that does not start with a hex digit.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The result is meant for comparison, so both queries fix their order. The runner must return rows
// without a heading and with tabs between columns, because the first result is taken apart again
// below.
std::string databaseState(const SqlRunner& run)
{
    const std::string both = " WHERE table_schema IN ('vesk_data', 'vesk_output')";
    // HEX keeps a tab or line break inside a table name from being taken for the end of a column
    // or row.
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
    // Without tables there is no checksum statement to run. The database given here is only the
    // default one, since the statements name each table in full.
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
    // Only an argument that is exactly "@pw" stands for the password, which is returned without
    // being searched for "@dir".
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

// Takes the arguments before expandAll has changed them, as it knows an output file by its leading
// "@dir/". With the folder /tmp/r, "@dir/report.ps" gives "/tmp/r/report.ps"; "@pw" is passed
// over.
std::vector<std::string> targetsOf(const std::vector<std::string>& args, const std::string& dir)
{
    std::vector<std::string> targets;
    for (const std::string& arg : args)
        if (arg.rfind("@dir/", 0) == 0)
            targets.push_back(expand(arg, dir));
    return targets;
}

// GoogleTest prints a value through this operator, so a row appears by its name.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.name;
}

std::vector<std::string> halvaneArgs(const std::string& run)
{
    return {run};
}

std::vector<std::string> kelvoryArgs(const std::string& run, const std::string& report,
                                     const std::string& combos, const std::string& pass)
{
    // The leading :: picks the global function; without it this one would call itself without end.
    return ::kelvoryArgs(run, report, combos, pass);
}

std::vector<std::string> tressikArgs(const std::string& table, const std::string& file,
                                     const std::string& pass)
{
    // The global function takes the file before the table. Both are strings, so the compiler would
    // not notice a swap.
    return ::tressikArgs(file, table, pass);
}

std::vector<std::string> pordinArgs(const std::string& ticks, const std::string& order,
                                    const std::string& table, const std::string& file,
                                    const std::string& pass)
{
    return ::pordinArgs(file, ticks, order, table, pass);
}

namespace {

// Leaves message and check empty and pipeline false; the callers fill in what their kind of row
// needs.
Row rowOf(const std::string& name, Kind kind, const std::string& program,
          std::vector<std::string> args, const std::string& planning, const std::string& output)
{
    Row row;
    row.name = name;
    row.kind = kind;
    row.program = program;
    row.args = std::move(args);
    row.planning = planning;
    row.output = output;
    return row;
}

}  // namespace

Row fails(const std::string& name, const std::string& program, std::vector<std::string> args,
          const std::string& message, const std::string& planning, const std::string& output)
{
    Row row = rowOf(name, Kind::MustFail, program, std::move(args), planning, output);
    row.message = message;
    return row;
}

Row succeeds(const std::string& name, const std::string& program, std::vector<std::string> args,
             const std::string& planning, const std::string& output,
             std::function<void(const std::string&)> check)
{
    // A check left at its default stays an empty std::function, which throws when called, so it
    // has to be tested first.
    Row row = rowOf(name, Kind::MustSucceed, program, std::move(args), planning, output);
    row.check = std::move(check);
    return row;
}

// Works on its own copy, so it can be wrapped around a call of fails or succeeds.
Row afterPipeline(Row row)
{
    row.pipeline = true;
    return row;
}

// The table name is quoted, so it may be any text, but the condition goes in as plain SQL.
std::string count(const std::string& table, const std::string& where)
{
    return sql("vesk_output", "SELECT COUNT(*) FROM " + sqlIdentifier(table) +
                                  (where.empty() ? "" : " WHERE " + where));
}

const std::string accessDenied = "Failed to connect to database: Error: Access denied for user";

// The row is renumbered in a temporary table so that the copy does not clash with run 1. Dropping
// r lets a second copy follow in the same session. The tblname is pasted in as SQL, so a plain
// text must come through sqlLiteral, as in negativeRun.
std::string copyOfRunOne(int idx, const std::string& tblname)
{
    std::string run = std::to_string(idx);
    return "CREATE TEMPORARY TABLE r AS SELECT * FROM runs WHERE idx = 1;"
           "UPDATE r SET idx = " + run + ", tblname = " + tblname + ";"
           "INSERT INTO runs SELECT * FROM r; DROP TEMPORARY TABLE r;"
           "INSERT INTO selection SELECT " + run + ", rack, status FROM selection WHERE run = 1;"
           "INSERT INTO runcons SELECT " + run + ", cons FROM runcons WHERE run = 1;";
}

std::string negativeRun(const std::string& tblname)
{
    return copyOfRunOne(-1, sqlLiteral(tblname));
}

// The server makes the NUL with CHAR(0), so the statement itself holds none.
std::string withNul(const std::string& before, const std::string& after)
{
    return "CONCAT(" + sqlLiteral(before) + ", CHAR(0), " + sqlLiteral(after) + ")";
}

std::string nulText(const std::string& before, const std::string& after)
{
    // Given a length because a "\0" literal would be read as an empty C string and add nothing.
    return before + std::string(1, '\0') + after;
}

// The names in runcons and constraints get the same text, so the run still finds its constraint.
std::string nulStation()
{
    return "UPDATE runs SET name = " + withNul("Incre", "ment") + ";"
           "UPDATE racks SET acronym = " + withNul("A", "RK") + " WHERE idx = 1;"
           "UPDATE racks SET partner = " + withNul("JA", "XA") + " WHERE partner = 'JAXA';"
           "UPDATE runcons SET cons = " + withNul("pair", "x") + ";"
           "UPDATE constraints SET name = " + withNul("pair", "x") + ";"
           "UPDATE sums SET name = " + withNul("Band", "width") + " WHERE outputfield = 'bandwidth';";
}

// MariaDB's Sequence engine supplies seq_6_to_N with one row per number. For last = 8 it adds X6,
// X7 and X8 at locations 0, 1 and 0 with the same numbers as status. Below 6 the sequence would
// count down into racks that station already has.
std::string racksUpTo(int last)
{
    std::string range = "seq_6_to_" + std::to_string(last);
    return "INSERT INTO racks (idx, acronym, partner, location, sams, attached,"
           " cycles_per_increment, hrs_per_cycle, upmass_resupply, crew_time)"
           " SELECT seq, CONCAT('X', seq), 'CSA', seq % 2, 0, 0, 1, 1, 10, 1 FROM " + range + ";"
           "INSERT INTO selection SELECT 1, seq, seq % 2 FROM " + range + ";";
}

std::string nastyStation()
{
    const std::string text = sqlLiteral(nasty);
    return "UPDATE runs SET tblname = " + text + ", name = " + text + ";"
           "UPDATE racks SET acronym = " + text + " WHERE idx = 1;"
           "UPDATE racks SET partner = " + text + " WHERE idx = 2;"
           "UPDATE runcons SET cons = " + text + "; UPDATE constraints SET name = " + text + ";"
           "UPDATE sums SET outputfield = " + sqlLiteral(nasty + "f") + ", name = " + text +
           " WHERE outputfield = 'bandwidth';";
}

const std::string everyoneSucceeds = "UPDATE fleen1 SET any_exceeded_inc = 0;";

// Needs at least one column, or the SET list is empty. Without a WHERE it changes every row; the
// table name goes in unquoted.
std::string nullColumns(const std::string& table, const std::vector<std::string>& columns)
{
    std::string statement = "UPDATE " + table + " SET ";
    for (size_t i = 0; i < columns.size(); ++i)
        statement += (i ? ", " : "") + sqlIdentifier(columns[i]) + " = NULL";
    return statement + ";";
}

}  // namespace badinput
