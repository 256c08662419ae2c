// The bad-input rows of tressik, the resource graph.
#include "bad_input.h"

#include <gtest/gtest.h>

#include <sstream>

namespace badinput {

namespace {

// Builds the table of tressik cases that the parameterised test runs. Each row holds a command
// line, SQL that spoils the planning or the output database, and either the message to expect or a
// check of the finished document. The checks search resources.ps for exact text, or take the
// plotted points out of it with drawnLines. These columns are the ones set to NULL together in one
// row, one for each of the 16 lines that row expects.
const std::vector<std::string> tressikColumns = {
    "any_exceeded_inc", "crewtrng_xcd", "crewtime_xcd", "upmass_xcd", "keepalive_xcd",
    "stowage_xcd", "middecks_xcd", "energy_xcd", "energy_crewtend_xcd", "acoustics_xcd",
    "acoustics_crewtend_xcd", "MTL_xcd", "MTL_crewtend_xcd", "LTL_xcd", "LTL_crewtend_xcd",
    "bandwidth_xcd"};

// The numbers of every "... [ a b c  ] drawLine" line of a document.
std::vector<std::vector<double>> drawnLines(const std::string& doc)
{
    std::vector<std::vector<double>> lines;
    for (const std::string& line : linesOf(doc)) {
        // The emptiness test must come first, since line[0] is read next. Comment lines of the
        // document are passed over even if they mention drawLine.
        if (line.empty() || line[0] == '%' || !contains(line, "] drawLine"))
            continue;
        // Starts behind the bracket so that the colour and the number before it are not taken for
        // points: "0.2 0.4 0.8 setrgbcolor (square) 0 [ 75 50 75  ] drawLine" gives 75, 50, 75.
        std::istringstream words(line.substr(line.find('[') + 1));
        std::vector<double> values;
        double value;
        // Extraction fails at the closing bracket, which ends the list.
        while (words >> value)
            values.push_back(value);
        lines.push_back(values);
    }
    return lines;
}

}  // namespace

// The SQL arguments go by position: the first text runs on the planning database, the second on
// the output database. A row that changes only fleen1 therefore passes an empty first text.
std::vector<Row> tressikRows()
{
    // The wording expected for a missing column depends on where it is missed. Columns named in a
    // statement, such as crewtime_xcd or increment, are refused by the server with "Unknown
    // column"; symbol, red and name are looked up in the fetched sums row and give "No field". A
    // bad symbol matters only on a row that is drawn: 'showpage' fails for bandwidth but passes
    // for waste.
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
                     // Three NULL colour components are each written as 0, while the symbol, which
                     // this row leaves alone, is still square.
                     EXPECT_TRUE(contains(readFile(dir + "/resources.ps"),
                                          "0 0 0 setrgbcolor (square) 0 ["));
                 }),
        succeeds("tressik_null_results_read_as_zero", "tressik", tressikArgs("fleen1"), "",
                 nullColumns("fleen1", tressikColumns), [](const std::string& dir) {
                     std::vector<std::vector<double>> lines =
                         drawnLines(readFile(dir + "/resources.ps"));
                     // Fatal, and checked first, because the loop below would pass without
                     // comparing anything if no line were found.
                     ASSERT_EQ(lines.size(), 16u);
                     // NULL counts as nothing exceeded, so each of a line's four points stands at
                     // 100 percent.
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
                     // 3.40282e38 lies just inside the single-precision range, which ends near
                     // 3.40282e38 too but slightly higher, whereas the 1e39 of an earlier row lies
                     // outside. A tiny value is no error either: 1e-50 is below the smallest
                     // single-precision number and is still written as it stands.
                     EXPECT_TRUE(contains(readFile(dir + "/resources.ps"),
                                          "3.40282e+38 -3.40282e+38 1e-50 setrgbcolor (square)"));
                 }),
        succeeds("tressik_nul_in_stored_names", "tressik", tressikArgs("fleen1"), nulStation(),
                 "", [](const std::string& dir) {
                     // The closing bracket and tableColumn are part of the search, so the name
                     // must be the last entry of its column.
                     EXPECT_TRUE(contains(readFile(dir + "/resources.ps"),
                                          " (" + nulText("Band", "width") + ")\n] tableColumn"));
                 }),
        afterPipeline(succeeds("tressik_injection_text", "tressik", tressikArgs(nasty),
                               nastyStation(), "", [](const std::string& dir) {
                                   // Searches the text that postScriptText returns, not the raw
                                   // source as the checks above do.
                                   std::string shown = postScriptText(dir + "/resources.ps");
                                   EXPECT_TRUE(contains(shown, nastyShown)) << shown;
                               })),
    };
    // Colours stored as text that reads as no finite number.
    struct StoredColour {
        // A DOUBLE column in MySQL cannot hold NaN or an infinity, so these values have to be
        // stored as text.
        std::string name, component, text;
    };
    // Each entry spoils a different colour component. The second makes the row
    // tressik_colour_beyond_double: green becomes VARCHAR(20), is then set to '1e999', which is
    // too large for a double, and the message must quote 1e999 as stored. The column has to change
    // type before the update, or the text would not be kept.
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

}  // namespace badinput
