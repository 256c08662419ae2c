// The bad-input rows of kelvory, the report.
#include "bad_input.h"

#include <gtest/gtest.h>

namespace badinput {

namespace {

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

}  // namespace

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

}  // namespace badinput
