// The bad-input rows of pordin, the runtime graph.
#include "bad_input.h"

#include <gtest/gtest.h>

namespace badinput {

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

}  // namespace badinput
