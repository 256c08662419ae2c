/*
 * Runs the run-loading and analysis code against a live MySQL server on the loopback address and
 * checks the results. Before each test the fixture loads one small planning data set, and helper
 * functions build the SQL for results tables with chosen sizes, selections and flags. Single
 * functions are called directly in the test process, while code expected to exit, and the whole
 * analysis, runs in a child process whose exit status and printed text are compared. Loading a run
 * also fills static members of Rack and Totals, so state outlives a test unless it is cleared.
 */
#include "boxbuild.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "postscript.h"
#include "support.h"

namespace {

Connection connect(const std::string& db)
{
    return ResultSet::makeConn("127.0.0.1", "root", testPassword(), db);
}

// Three modules, racks of two partners spelt several ways, one run.
const char* const station =
    "INSERT INTO modules VALUES"
    " (1,'LAB',5,10,1,2,0,100,0,100,3,1), (2,'COL',0,100,0,100,0,100,0,100,4,1),"
    " (3,'JEM',0,100,0,100,0,100,0,100,0.5,1);"
    "INSERT INTO locations VALUES (10,1,0), (11,1,1), (12,1,2), (20,2,0);"
    "INSERT INTO racks (idx, acronym, partner, location, attached, cycles_per_increment,"
    " hrs_per_cycle, upmass_resupply, mid_resupply, MTL_flow, MTL_flow_keepalive) VALUES"
    " (3, 'RK3', 'esa', 20, 1, 1, 1, 10, 0, 0, 0),"
    " (1, 'RK1', 'ESA', 10, 0, 2, 5, 100, 2, 3, 12),"
    " (2, 'RK2', 'ESA ', 11, 1, 1, 1, 10, 0, 3, 0),"
    " (4, 'RK4', NULL, 12, 2, 1, 1, 10, 0, 3, 0),"
    " (5, 'RK5', '\xc3\x89sa', 20, 1, 0, 0, 0, 0, 0, 0);"
    "INSERT INTO runs (idx, name, min, max, numcombos, tblname, inclength, upmass, bulk, MLE,"
    " crewtime, crewtrng, stowage, power, keepalive, hskpg, middeckmass, rack_overhead) VALUES"
    " (7, 'Run 7', 1, 4, 101, 'results7', 180, 900, 250, 10, 35, 100, 2, 30, 3, 5, 40, 0.5),"
    " (8, 'Run 8', 1, 4, 9, 'results8', 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, NULL, NULL);";

// The results-table columns the analysis reads.
std::string resultsTable(const std::string& name)
{
    // The name is pasted in unquoted, so a caller with an odd table name must pass it already
    // wrapped in backticks. Dropping first lets one test rebuild the same table for several cases.
    return "DROP TABLE IF EXISTS " + name + "; CREATE TABLE " + name +
           " (idx INT NOT NULL AUTO_INCREMENT PRIMARY KEY, selects VARCHAR(255),"
           " selectednum INT, any_exceeded_inc INT);";
}

// count rows of size n with the given selection string and flag.
std::string rows(const std::string& table, int n, int count, const std::string& selects,
                 const std::string& flag = "0")
{
    // The recursive query counts from 1 to count, giving one row per step. Its first SELECT has no
    // condition, so a count of 0 would still insert one row. The flag goes in without quotes,
    // which is how "NULL" becomes a real SQL NULL, whereas selects is quoted as text.
    std::ostringstream s;
    s << "INSERT INTO " << table << " (selects, selectednum, any_exceeded_inc)"
      << " WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < " << count
      << ") SELECT '" << selects << "', " << n << ", " << flag << " FROM k;";
    return s.str();
}

// getParams for run idx on the default planning database.
struct LoadedRun {
    // Besides filling run and racks, getParams sets the Rack statics and adds to Totals::partners,
    // so a second LoadedRun in the same process changes what the first one's racks are computed
    // with.
    explicit LoadedRun(int idx)
    {
        Connection data = connect("vesk_data");
        getParams(data, run, idx, racks);
    }
    ::Run run;
    std::vector<Rack> racks;
};

class BoxBuildTest : public OnFreshDatabases<> {
protected:
    // The base SetUp has to come first, since the station rows need its tables. The partner list
    // is static and would otherwise carry over entries from an earlier load. One test calls this
    // again between its cases to restore deleted rows.
    void SetUp() override
    {
        OnFreshDatabases::SetUp();
        sql("vesk_data", station);
        Totals::partners.clear();
    }
    void TearDown() override { Totals::partners.clear(); }
};

// In the first case sizes 6 and 7 have 55 and 45 successes, both 5 away from 50, and the larger
// size wins. In the fourth, counting failed or NULL rows would give size 2 its exact 50, so the
// answer 4 shows they are left out even though 4 has only 5 rows.
TEST_F(BoxBuildTest, FiftyPercentPointIsTheNearestCountLaterOnATie)
{
    struct Case {
        std::string data;
        // The number of successful rows aimed for; the expected value is a combination size, not a
        // row count.
        int order;
        int expected;
    };
    const Case cases[] = {
        {rows("t", 5, 80, "1") + rows("t", 6, 55, "1") + rows("t", 7, 45, "1") +
             rows("t", 8, 20, "1"),
         50, 7},
        {rows("t", 3, 10, "1") + rows("t", 4, 10, "1") + rows("t", 5, 30, "1"), 10, 4},
        {rows("t", 2, 3, "1") + rows("t", 3, 1, "1") + rows("t", 4, 1, "1"), 0, 4},
        // failed and unevaluated rows do not count
        {rows("t", 2, 50, "1", "1") + rows("t", 3, 50, "1", "NULL") + rows("t", 4, 5, "1"), 50,
         4},
        // nothing succeeded: the smallest size present
        {rows("t", 6, 4, "1", "1") + rows("t", 4, 2, "1", "NULL") + rows("t", 9, 1, "1", "1"), 50,
         4},
        {"", 50, 0},
    };
    Connection output = connect("vesk_output");
    for (const Case& c : cases) {
        sql("vesk_output", resultsTable("t") + c.data);
        EXPECT_EQ(get50Point(output, c.order, "t"), c.expected) << c.data;
    }
}

TEST_F(BoxBuildTest, SelectionStringsOfTheSuccessfulCombinationsAtThePoint)
{
    // The table is created with its backtick doubled inside quotes, but getSelects is given the
    // plain name, so it has to do that quoting itself. Equal strings come back once per row, and
    // the flagged "0011" row is dropped.
    sql("vesk_output", resultsTable("`odd ``name`") + rows("`odd ``name`", 2, 2, "1100") +
                           rows("`odd ``name`", 2, 1, "0011", "1") +
                           rows("`odd ``name`", 3, 1, "1110"));
    Connection output = connect("vesk_output");
    EXPECT_EQ(getSelects(output, "odd `name", 2), (std::vector<std::string>{"1100", "1100"}));
    EXPECT_EQ(getSelects(output, "odd `name", 3), (std::vector<std::string>{"1110"}));
    EXPECT_TRUE(getSelects(output, "odd `name", 4).empty());
}

TEST_F(BoxBuildTest, RunAllowancesRackStaticsRacksAndPartners)
{
    LoadedRun loaded(7);
    const ::Run& run = loaded.run;
    const std::vector<Rack>& racks = loaded.racks;

    EXPECT_EQ(run.idx, 7);
    EXPECT_EQ(run.min, 1);
    EXPECT_EQ(run.max, 4);
    EXPECT_EQ(run.numcombos, 101);
    EXPECT_EQ(run.tblname, "results7");
    // Upmass is what remains after bulk: 900 - 250 = 650. Keepalive below works the same way with
    // hskpg, 3 - 5 = -2, and is allowed to go negative.
    EXPECT_EQ(run.upmass, 650);
    EXPECT_EQ(run.crewtime, 900);
    EXPECT_EQ(run.crewtrng, 100);
    EXPECT_EQ(run.middecks, 10);
    EXPECT_EQ(run.stowage, 32);
    EXPECT_EQ(run.keepalive, -2);
    EXPECT_EQ(run.energy, 30 * 180 * 24);
    EXPECT_EQ(run.acoustics, 180 * 24 * 17);
    // The flow figures of the three modules add up, 3 + 4 + 0.5 = 7.5, and are then multiplied by
    // the hours in 180 days.
    EXPECT_EQ(run.MTL, 7.5 * 180 * 24);
    EXPECT_EQ(Rack::inclength, 180);
    EXPECT_EQ(Rack::middeckmass, 40);
    EXPECT_EQ(Rack::rack_overhead, 0.5);

    // Fatal on a mismatch, because the checks below index into the vector.
    ASSERT_EQ(racks.size(), 5u);
    std::vector<std::string> names;
    for (const Rack& r : racks)
        names.push_back(r.name);
    // The rows were inserted with RK3 first, so this order comes from sorting by idx.
    EXPECT_EQ(names, (std::vector<std::string>{"RK1", "RK2", "RK3", "RK4", "RK5"}));
    EXPECT_EQ(racks[0].modname, "LAB");
    EXPECT_EQ(racks[0].partner, "ESA");
    EXPECT_EQ(racks[1].partner, "ESA ");
    EXPECT_EQ(racks[3].partner, "");
    // locations.RFCA 1 uses the RFCA limits, 2 does not
    EXPECT_EQ(racks[0].calc_MTL_flow(), 5);
    // Flows are held within the module's limits: here 12 comes down to 10, while the flow of 3
    // above is raised to 5. RK2, under the 1 to 2 limits, has its 3 cut to 2.
    EXPECT_EQ(racks[0].calc_MTL_flow_keepalive(), 10);
    EXPECT_EQ(racks[1].calc_MTL_flow(), 2);
    EXPECT_EQ(racks[3].calc_MTL_flow(), 5);
    EXPECT_FALSE(racks[0].attached);
    EXPECT_TRUE(racks[1].attached);
    EXPECT_TRUE(racks[2].attached);
    EXPECT_FALSE(racks[3].attached);  // only 1 marks an attached payload

    // every spelling its own entry, so each rack finds its partner
    std::vector<std::string> partners = Totals::partners;
    // Sorted so that the test does not depend on load order. std::string compares bytes as
    // unsigned, which puts the accented spelling last.
    std::sort(partners.begin(), partners.end());
    EXPECT_EQ(partners, (std::vector<std::string>{"", "ESA", "ESA ", "esa", "\xc3\x89sa"}));
}

// Acoustics for a two-day increment is 2 x 24 x 17 = 816. NULL in middeckmass and rack_overhead
// must overwrite the statics with 0, not leave values from an earlier run.
TEST_F(BoxBuildTest, SmallRunAllowancesAndNullStatics)
{
    LoadedRun loaded(8);
    EXPECT_EQ(loaded.run.acoustics, 816);
    EXPECT_EQ(loaded.run.crewtime, 0);
    EXPECT_EQ(Rack::middeckmass, 0);
    EXPECT_EQ(Rack::rack_overhead, 0);
}

// A failed load ends the process with status 1, so each case runs in a child to keep the test
// program alive. RK3 and RK5 sit at location 20, so deleting it leaves racks whose location cannot
// be found.
TEST_F(BoxBuildTest, DataThatCannotBeLoadedEndsTheRun)
{
    struct Case {
        std::string setup;
        int run;
        std::string message;
    };
    const Case cases[] = {
        {"", 99, "No rows in query \"select * from runs where idx=99\n"},
        {"DELETE FROM racks;", 7,
         "No rows in query \"select racks.acronym from racks order by racks.idx asc\n"},
        {"DELETE FROM locations WHERE idx=20;", 7, "No rows in query \"select racks.*"},
    };
    for (const Case& c : cases) {
        SetUp();
        sql("vesk_data", c.setup);
        Outcome outcome = runInChild([&] { LoadedRun loaded(c.run); });
        EXPECT_EQ(outcome.status, 1);
        // rfind from position 0 matches only at the start, so the message must be the first thing
        // printed, whatever follows it.
        EXPECT_EQ(outcome.out.rfind(c.message, 0), 0u) << outcome.out;
    }
}

// The analysis reads the databases and logs in as kelvory was told, never
// with built-in settings: the default databases here hold nothing.
TEST_F(BoxBuildTest, WholeAnalysisOnTheGivenSettings)
{
    // The planner account may only read, and only these two databases, so a write or a query
    // elsewhere under that login is refused.
    sql("mysql",
        "DROP DATABASE IF EXISTS other_plan; DROP DATABASE IF EXISTS other_out;"
        "CREATE DATABASE other_plan; CREATE DATABASE other_out;"
        "CREATE USER IF NOT EXISTS 'planner'@'127.0.0.1' IDENTIFIED BY 'other pass';"
        "GRANT SELECT ON other_plan.* TO 'planner'@'127.0.0.1';"
        "GRANT SELECT ON other_out.* TO 'planner'@'127.0.0.1';");
    sql("other_plan", readFile(sourceDir() + "/schema/planning.sql") + station);
    sql("other_out", resultsTable("results7") + rows("results7", 2, 40, "11000") +
                         rows("results7", 2, 1, "11111", "1") + rows("results7", 3, 10, "01110") +
                         rows("results7", 3, 10, "10110"));
    // SetUp put the station into the default database too; emptying it here means an analysis that
    // read the defaults would find no run 7.
    resetDatabases();

    // The results are globals, set only in the child, so they are printed there and parsed from
    // its output. The averages share their index with Totals::partners.
    Outcome outcome = runInChild([] {
        boxBuild(7, "127.0.0.1", "planner", "other pass", "other_plan", "other_out");
        std::cout << point << " " << successfulSelects.size() << " " << numPartners() << "\n";
        for (std::size_t p = 0; p < averages.size(); ++p)
            std::cout << Totals::partners[p] << "|" << averages[p].count << "\n";
        std::cout << allusage.count << " " << allusage.upmass << "\n";
    });
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    std::istringstream lines(outcome.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "2 40 5");  // 40 successes at size 2 lie nearest 50
    std::vector<std::string> shares;
    // The count is tested before getline, so the loop stops after five partners and leaves the
    // totals line for the read below.
    for (int p = 0; p < 5 && std::getline(lines, line); ++p)
        shares.push_back(line);
    std::sort(shares.begin(), shares.end());
    // The selection "11000" takes RK1 and RK2, one rack from each of two spellings, hence 50 per
    // cent each and 0 for the other three.
    EXPECT_EQ(shares, (std::vector<std::string>{"ESA |50", "ESA|50", "esa|0", "|0", "\xc3\x89sa|0"}));
    // The 1.5 is one plus the rack_overhead of 0.5, and 40 is the run's middeckmass. The total of
    // 245 is about 37.7 per cent of 650, formatted by the same function the expected text uses.
    std::getline(lines, line);
    // each combination: RK1 (1.5 x 100 + 2 x 40) + RK2 (15) against 650
    EXPECT_EQ(line, "100 " + PostScriptOut::number(245.0 / 650 * 100));
    sql("mysql", "DROP USER 'planner'@'127.0.0.1'; DROP DATABASE other_plan; DROP DATABASE other_out;");
}

}  // namespace
