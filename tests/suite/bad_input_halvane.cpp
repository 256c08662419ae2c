// The bad-input rows of halvane, the generator.
#include "bad_input.h"

#include <gtest/gtest.h>

namespace badinput {

namespace {

const std::string halvaneUsageTail = " <idx> [<host> <user> <pass> <db> <outputdb>]\n";

}  // namespace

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
                                       sqlLiteral(nasty + "f_ttl") + ", " +
                                       sqlLiteral(nasty + "f_xcd") + ")"),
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
    // The rights on the run's own table alone, as halvane's statements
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

}  // namespace badinput
