// halvane end to end against the server: command line, refusals that keep an
// earlier results table, the table it makes and the combinations it fills in.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include "support.h"

namespace {

// The fixed columns of a results table, in order: a type, then the columns
// of that type that follow one another.
const char* const fixedColumns = R"(
int idx
varchar selects
int combonum selectednum finished needssams
double power_ttl_AIR power_ttl_APM power_ttl_CAM power_ttl_HAB power_ttl_JEM power_ttl_JEMEF power_ttl_JEMELMPS power_ttl_LAB power_ttl_NOD1 power_ttl_NOD2 power_ttl_NOD3 power_ttl_TRUSS power_ttl
int power_xcd_AIR power_xcd_APM power_xcd_CAM power_xcd_HAB power_xcd_JEM power_xcd_JEMEF power_xcd_JEMELMPS power_xcd_LAB power_xcd_NOD1 power_xcd_NOD2 power_xcd_NOD3 power_xcd_TRUSS power_xcd
double energy_ttl_AIR energy_ttl_APM energy_ttl_CAM energy_ttl_HAB energy_ttl_JEM energy_ttl_JEMEF energy_ttl_JEMELMPS energy_ttl_LAB energy_ttl_NOD1 energy_ttl_NOD2 energy_ttl_NOD3 energy_ttl_TRUSS energy_ttl
int energy_xcd_AIR energy_xcd_APM energy_xcd_CAM energy_xcd_HAB energy_xcd_JEM energy_xcd_JEMEF energy_xcd_JEMELMPS energy_xcd_LAB energy_xcd_NOD1 energy_xcd_NOD2 energy_xcd_NOD3 energy_xcd_TRUSS energy_xcd
double energy_crewtend_ttl_AIR energy_crewtend_ttl_APM energy_crewtend_ttl_CAM energy_crewtend_ttl_HAB energy_crewtend_ttl_JEM energy_crewtend_ttl_JEMEF energy_crewtend_ttl_JEMELMPS energy_crewtend_ttl_LAB energy_crewtend_ttl_NOD1 energy_crewtend_ttl_NOD2 energy_crewtend_ttl_NOD3 energy_crewtend_ttl_TRUSS energy_crewtend_ttl
int energy_crewtend_xcd_AIR energy_crewtend_xcd_APM energy_crewtend_xcd_CAM energy_crewtend_xcd_HAB energy_crewtend_xcd_JEM energy_crewtend_xcd_JEMEF energy_crewtend_xcd_JEMELMPS energy_crewtend_xcd_LAB energy_crewtend_xcd_NOD1 energy_crewtend_xcd_NOD2 energy_crewtend_xcd_NOD3 energy_crewtend_xcd_TRUSS
double energy_crewtend_xcd
double LTL_ttl_AIR LTL_ttl_APM LTL_ttl_CAM LTL_ttl_HAB LTL_ttl_JEM LTL_ttl_JEMEF LTL_ttl_JEMELMPS LTL_ttl_LAB LTL_ttl_NOD1 LTL_ttl_NOD2 LTL_ttl_NOD3 LTL_ttl_TRUSS
int LTL_xcd_AIR LTL_xcd_APM LTL_xcd_CAM LTL_xcd_HAB LTL_xcd_JEM LTL_xcd_JEMEF LTL_xcd_JEMELMPS LTL_xcd_LAB LTL_xcd_NOD1 LTL_xcd_NOD2 LTL_xcd_NOD3 LTL_xcd_TRUSS
double LTL_xcd
double MTL_ttl_AIR MTL_ttl_APM MTL_ttl_CAM MTL_ttl_HAB MTL_ttl_JEM MTL_ttl_JEMEF MTL_ttl_JEMELMPS MTL_ttl_LAB MTL_ttl_NOD1 MTL_ttl_NOD2 MTL_ttl_NOD3 MTL_ttl_TRUSS
int MTL_xcd_AIR MTL_xcd_APM MTL_xcd_CAM MTL_xcd_HAB MTL_xcd_JEM MTL_xcd_JEMEF MTL_xcd_JEMELMPS MTL_xcd_LAB MTL_xcd_NOD1 MTL_xcd_NOD2 MTL_xcd_NOD3 MTL_xcd_TRUSS
double MTL_xcd
double MTL_ttl_simul_AIR MTL_ttl_simul_APM MTL_ttl_simul_CAM MTL_ttl_simul_HAB MTL_ttl_simul_JEM MTL_ttl_simul_JEMEF MTL_ttl_simul_JEMELMPS MTL_ttl_simul_LAB MTL_ttl_simul_NOD1 MTL_ttl_simul_NOD2 MTL_ttl_simul_NOD3 MTL_ttl_simul_TRUSS
int MTL_xcd_simul_AIR MTL_xcd_simul_APM MTL_xcd_simul_CAM MTL_xcd_simul_HAB MTL_xcd_simul_JEM MTL_xcd_simul_JEMEF MTL_xcd_simul_JEMELMPS MTL_xcd_simul_LAB MTL_xcd_simul_NOD1 MTL_xcd_simul_NOD2 MTL_xcd_simul_NOD3 MTL_xcd_simul_TRUSS
double MTL_simul_xcd
double LTL_ttl_simul_AIR LTL_ttl_simul_APM LTL_ttl_simul_CAM LTL_ttl_simul_HAB LTL_ttl_simul_JEM LTL_ttl_simul_JEMEF LTL_ttl_simul_JEMELMPS LTL_ttl_simul_LAB LTL_ttl_simul_NOD1 LTL_ttl_simul_NOD2 LTL_ttl_simul_NOD3 LTL_ttl_simul_TRUSS
int LTL_xcd_simul_AIR LTL_xcd_simul_APM LTL_xcd_simul_CAM LTL_xcd_simul_HAB LTL_xcd_simul_JEM LTL_xcd_simul_JEMEF LTL_xcd_simul_JEMELMPS LTL_xcd_simul_LAB LTL_xcd_simul_NOD1 LTL_xcd_simul_NOD2 LTL_xcd_simul_NOD3 LTL_xcd_simul_TRUSS
double LTL_simul_xcd
double MTL_crewtend_ttl_AIR MTL_crewtend_ttl_APM MTL_crewtend_ttl_CAM MTL_crewtend_ttl_HAB MTL_crewtend_ttl_JEM MTL_crewtend_ttl_JEMEF MTL_crewtend_ttl_JEMELMPS MTL_crewtend_ttl_LAB MTL_crewtend_ttl_NOD1 MTL_crewtend_ttl_NOD2 MTL_crewtend_ttl_NOD3 MTL_crewtend_ttl_TRUSS
int MTL_crewtend_xcd_AIR MTL_crewtend_xcd_APM MTL_crewtend_xcd_CAM MTL_crewtend_xcd_HAB MTL_crewtend_xcd_JEM MTL_crewtend_xcd_JEMEF MTL_crewtend_xcd_JEMELMPS MTL_crewtend_xcd_LAB MTL_crewtend_xcd_NOD1 MTL_crewtend_xcd_NOD2 MTL_crewtend_xcd_NOD3 MTL_crewtend_xcd_TRUSS
double MTL_crewtend_xcd
double LTL_crewtend_ttl_AIR LTL_crewtend_ttl_APM LTL_crewtend_ttl_CAM LTL_crewtend_ttl_HAB LTL_crewtend_ttl_JEM LTL_crewtend_ttl_JEMEF LTL_crewtend_ttl_JEMELMPS LTL_crewtend_ttl_LAB LTL_crewtend_ttl_NOD1 LTL_crewtend_ttl_NOD2 LTL_crewtend_ttl_NOD3 LTL_crewtend_ttl_TRUSS
int LTL_crewtend_xcd_AIR LTL_crewtend_xcd_APM LTL_crewtend_xcd_CAM LTL_crewtend_xcd_HAB LTL_crewtend_xcd_JEM LTL_crewtend_xcd_JEMEF LTL_crewtend_xcd_JEMELMPS LTL_crewtend_xcd_LAB LTL_crewtend_xcd_NOD1 LTL_crewtend_xcd_NOD2 LTL_crewtend_xcd_NOD3 LTL_crewtend_xcd_TRUSS
double LTL_crewtend_xcd
double acoustics_ttl_AIR acoustics_ttl_APM acoustics_ttl_CAM acoustics_ttl_HAB acoustics_ttl_JEM acoustics_ttl_JEMEF acoustics_ttl_JEMELMPS acoustics_ttl_LAB acoustics_ttl_NOD1 acoustics_ttl_NOD2 acoustics_ttl_NOD3 acoustics_ttl_TRUSS
int acoustics_xcd_AIR acoustics_xcd_APM acoustics_xcd_CAM acoustics_xcd_HAB acoustics_xcd_JEM acoustics_xcd_JEMEF acoustics_xcd_JEMELMPS acoustics_xcd_LAB acoustics_xcd_NOD1 acoustics_xcd_NOD2 acoustics_xcd_NOD3 acoustics_xcd_TRUSS acoustics_xcd
double acoustics_ttl_simul_AIR acoustics_ttl_simul_APM acoustics_ttl_simul_CAM acoustics_ttl_simul_HAB acoustics_ttl_simul_JEM acoustics_ttl_simul_JEMEF acoustics_ttl_simul_JEMELMPS acoustics_ttl_simul_LAB acoustics_ttl_simul_NOD1 acoustics_ttl_simul_NOD2 acoustics_ttl_simul_NOD3 acoustics_ttl_simul_TRUSS
int acoustics_xcd_simul_AIR acoustics_xcd_simul_APM acoustics_xcd_simul_CAM acoustics_xcd_simul_HAB acoustics_xcd_simul_JEM acoustics_xcd_simul_JEMEF acoustics_xcd_simul_JEMELMPS acoustics_xcd_simul_LAB acoustics_xcd_simul_NOD1 acoustics_xcd_simul_NOD2 acoustics_xcd_simul_NOD3 acoustics_xcd_simul_TRUSS acoustics_xcd_simul
double acoustics_crewtend_ttl_AIR acoustics_crewtend_ttl_APM acoustics_crewtend_ttl_CAM acoustics_crewtend_ttl_HAB acoustics_crewtend_ttl_JEM acoustics_crewtend_ttl_JEMEF acoustics_crewtend_ttl_JEMELMPS acoustics_crewtend_ttl_LAB acoustics_crewtend_ttl_NOD1 acoustics_crewtend_ttl_NOD2 acoustics_crewtend_ttl_NOD3 acoustics_crewtend_ttl_TRUSS
int acoustics_crewtend_xcd_AIR acoustics_crewtend_xcd_APM acoustics_crewtend_xcd_CAM acoustics_crewtend_xcd_HAB acoustics_crewtend_xcd_JEM acoustics_crewtend_xcd_JEMEF acoustics_crewtend_xcd_JEMELMPS acoustics_crewtend_xcd_LAB acoustics_crewtend_xcd_NOD1 acoustics_crewtend_xcd_NOD2 acoustics_crewtend_xcd_NOD3 acoustics_crewtend_xcd_TRUSS acoustics_crewtend_xcd
double nominal_uplink_ttl
int nominal_uplink_xcd
double peak_uplink_ttl
int peak_uplink_xcd
double peak_uplink_duration_ttl
int peak_uplink_duration_xcd
double nominal_downlink_ttl
int nominal_downlink_xcd
double peak_downlink_ttl
int peak_downlink_xcd
double peak_downlink_duration_ttl
int peak_downlink_duration_xcd
double nominal_ethernet_ttl
int nominal_ethernet_xcd
double peak_ethernet_ttl
int peak_ethernet_xcd
double peak_ethernet_duration_ttl
int peak_ethernet_duration_xcd
double nominal_1553_ttl
int nominal_1553_xcd
double peak_1553_ttl
int peak_1553_xcd
double peak_1553_duration_ttl
int peak_1553_duration_xcd
double nominal_HRL_ttl
int nominal_HRL_xcd
double peak_HRL_ttl
int peak_HRL_xcd
double peak_HRL_duration_ttl
int peak_HRL_duration_xcd
double video_uplink_ttl
int video_uplink_xcd
double video_downlink_ttl
int video_downlink_xcd
double video_rate_ttl
int video_rate_xcd
double keepalive_ttl
int keepalive_xcd
double middecks_ttl
int middecks_xcd
double stowage_ttl
int stowage_xcd
double upmass_ttl
int upmass_xcd
double crewtrng_ttl
int crewtrng_xcd
double crewtime_ttl
int crewtime_xcd
double runtime_ttl
int cs_p4_asc_xcd
double cs_p4_asc_ttl
int cs_p4_orb_xcd
double cs_p4_orb_ttl
int cs_p4_desc_xcd
double cs_p4_desc_ttl
int cs_m20_asc_xcd
double cs_m20_asc_ttl
int cs_m20_orb_xcd
double cs_m20_orb_ttl
int cs_m20_desc_xcd
double cs_m20_desc_ttl
int cs_m80_asc_xcd
double cs_m80_asc_ttl
int cs_m80_orb_xcd
double cs_m80_orb_ttl
int cs_m80_desc_xcd
double cs_m80_desc_ttl
int cs_m180_asc_xcd
double cs_m180_asc_ttl
int cs_m180_orb_xcd
double cs_m180_orb_ttl
int cs_m180_desc_xcd
double cs_m180_desc_ttl
int any_exceeded_inc any_exceeded_simul
)";

// One generated combination as rows() reads it back. selects holds a '0' or '1' for each rack of
// the rack table, by ascending rack number.
struct Row {
    int selectednum = 0, combonum = 0, needssams = 0;
    std::string selects;
};

const std::string usageTail = " <idx> [<host> <user> <pass> <db> <outputdb>]\n";

// Runs halvane as a separate program, so apart from its arguments, exit status and printed text
// the databases are the one channel between a test and the code it checks. plan() changes the
// planning data the program reads, and output() queries or prepares the results side. A test
// usually calls station() or runRow() first, then halvane(), then rows() or columnsOf(). The
// helpers are static and keep nothing between calls.
class HalvaneRun : public OnFreshDatabases<> {
protected:
    static void plan(const std::string& statements) { sql("vesk_data", statements); }
    static std::string output(const std::string& statements)
    {
        return sql("vesk_output", statements);
    }

    // halvane() starts the program for run 1, but halvane({}) passes an empty list and starts it
    // without arguments, which is how the usage test calls it.
    static Outcome halvane(const std::vector<std::string>& args = {"1"})
    {
        return runProgram("halvane", args);
    }

    // Racks 1 to always + selectable, the first `always` of them always
    // selected, and run 1 over them.
    static void station(int always, int selectable, int min, int max, int numcombos,
                        const std::string& table = "results")
    {
        std::ostringstream statements;
        // seq_1_to_N is a MariaDB sequence table that yields the numbers 1 to N. Always-selected
        // racks get status 2; the others alternate between 1 for odd and 0 for even numbers, both
        // of which make a rack selectable. station(2, 4, ...) thus gives racks 1 to 6 the statuses
        // 2, 2, 1, 0, 1, 0.
        statements << "INSERT INTO racks (idx, acronym) SELECT seq, CONCAT('R', seq) FROM seq_1_to_"
                   << always + selectable << ";"
                   << "INSERT INTO selection (run, rack, status) SELECT 1, seq, IF(seq <= "
                   << always << ", 2, seq % 2) FROM seq_1_to_" << always + selectable << ";";
        plan(statements.str());
        runRow(min, max, numcombos, table);
    }

    // Adds run 1. The table name goes between single quotes in SQL, so a caller must escape what
    // such a string treats specially. newsams is a piece of SQL rather than a number, which lets
    // NULL be passed.
    static void runRow(int min, int max, int numcombos, const std::string& table = "results",
                       const std::string& newsams = "NULL")
    {
        std::ostringstream statement;
        statement << "INSERT INTO runs (idx, min, max, tblname, numcombos, newsams) VALUES (1, "
                  << min << ", " << max << ", '" << table << "', " << numcombos << ", " << newsams
                  << ");";
        plan(statement.str());
    }

    // Reads fields by white space, so it relies on selects being without blanks. A NULL in a
    // number column arrives as text, ends the loop and leaves that row and those after it out,
    // which a check on the number of rows would show.
    static std::vector<Row> rows(const std::string& table = "results")
    {
        std::vector<Row> result;
        std::istringstream lines(output("SELECT selectednum, combonum, selects, needssams FROM `" +
                                        table + "` ORDER BY idx"));
        Row row;
        while (lines >> row.selectednum >> row.combonum >> row.selects >> row.needssams)
            result.push_back(row);
        return result;
    }

    // An earlier results table holding an evaluated row.
    static void earlierResults()
    {
        // Two columns against the 384 or more of a generated table, and a row with idx 7: both
        // tell this table from a new one.
        output("CREATE TABLE results (idx INT, any_exceeded_inc INT);"
               "INSERT INTO results VALUES (7, 0);");
    }

    // Used after a refusal: the program replaces the results table in a successful run, so the old
    // row and the count of two columns show that it stopped before that step and did not widen the
    // table either.
    static void expectEarlierResultsKept()
    {
        EXPECT_EQ(output("SELECT * FROM results"), "7\t0\n");
        EXPECT_EQ(output("SELECT COUNT(*) FROM information_schema.columns"
                         " WHERE table_schema = 'vesk_output' AND table_name = 'results'"),
                  "2\n");
    }

    // Column names and their types as the server reports them.
    static std::vector<std::string> columnsOf(const std::string& table)
    {
        // data_type is the bare type, varchar without its length, which is what the type words in
        // fixedColumns are compared with. Ordering by position makes the column order part of the
        // comparison.
        return linesOf(output("SELECT CONCAT(column_name, ' ', data_type) FROM"
                              " information_schema.columns WHERE table_schema = 'vesk_output'"
                              " AND table_name = '" + table + "' ORDER BY ordinal_position"));
    }
};

// Expands fixedColumns into the form columnsOf() returns: the line "int combonum selectednum
// finished needssams" becomes "combonum int", "selectednum int" and so on.
std::vector<std::string> expectedFixedColumns()
{
    std::vector<std::string> columns;
    for (const std::string& line : linesOf(fixedColumns)) {
        std::istringstream words(line);
        std::string type, name;
        // On an empty line, such as the one that opens the raw string, this read fails and so does
        // the loop's, and nothing is added.
        words >> type;
        while (words >> name)
            columns.push_back(name + " " + type);
    }
    return columns;
}

TEST_F(HalvaneRun, UsageTextEndsWithStatusZero)
{
    Outcome outcome = halvane({});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "Usage: " + binDir() + "/halvane" + usageTail);
    EXPECT_EQ(outcome.err, "");
}

// Every other count is refused (the bad-input table).
TEST_F(HalvaneRun, SixArgumentsAreTakenTheRunNumberAloneMeansEveryDefault)
{
    station(0, 3, 1, 2, 2);
    // A wrong password is enough to prove that six arguments are accepted: the program gets as far
    // as connecting and prints no usage text.
    Outcome taken = halvane({"1", "127.0.0.1", "root", "not-the-password", "vesk_data",
                             "vesk_output"});
    EXPECT_EQ(taken.status, 1);
    EXPECT_EQ(taken.out, "");
    EXPECT_EQ(taken.err.rfind("Failed to connect to database: Error: ", 0), 0u) << taken.err;

    Outcome outcome = halvane({"1"});
    EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");
    EXPECT_EQ(rows().size(), 4u);
}

TEST_F(HalvaneRun, RunNumberInLettersIsRunZero)
{
    // Letters read as the number 0, so a run with idx 0 is set up for "abc" to find, with rack 4
    // as its one selectable rack.
    plan("INSERT INTO racks (idx) VALUES (4);"
         "INSERT INTO selection VALUES (0, 4, 0);"
         "INSERT INTO runs (idx, min, max, tblname, numcombos) VALUES (0, 1, 1, 'zero', 3);");
    Outcome outcome = halvane({"abc"});
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(rows("zero").size(), 3u);

    // Run 5 has neither selection rows nor a run row, and the message names the selection query,
    // so that lookup is the one that ends the program. The test compares the beginning of the
    // output alone.
    Outcome none = halvane({"5"});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out.rfind("No rows in query \"select selection.* from selection,racks where"
                             " run=5 and rack=racks.idx order by rack asc\n", 0), 0u) << none.out;
}

TEST_F(HalvaneRun, LimitChecksInOrderKeepTheEarlierTable)
{
    // 2 always-selected and 10 selectable racks.
    station(2, 10, 0, 0, 1);
    earlierResults();
    // The checks speak before the extra columns are read: an unreadable
    // `sums` table does not hide them.
    plan("DROP TABLE sums");
    const std::string greater = "Minimum number of racks is greater than maximum.\n";
    const std::string low = "Minimum number of racks is set too low for number of always-selected.\n";
    struct Case {
        int min, max;
        std::string message;
    };
    // With 2 + 10 = 12 racks to choose from, several cases break two rules, and the expected
    // message shows which check comes first: 1 and 0 are also below the two always-selected racks,
    // 14 and 13 are also above 12, yet both report the minimum above the maximum; 1 and 13 report
    // the low minimum before the high maximum. The last case breaks the upper limit alone.
    for (const Case& c : {Case{5, 4, greater}, Case{1, 0, greater}, Case{14, 13, greater},
                          Case{1, 5, low}, Case{-1, 3, low}, Case{1, 13, low},
                          Case{2, 13, "Maximum number of racks is set too high for number of"
                                      " selectable: 13 vs. 12\n"}}) {
        plan("UPDATE runs SET min = " + std::to_string(c.min) + ", max = " + std::to_string(c.max));
        Outcome outcome = halvane();
        EXPECT_EQ(outcome.status, 1) << c.min << " " << c.max;
        EXPECT_EQ(outcome.out, c.message) << c.min << " " << c.max;
        expectEarlierResultsKept();
    }
}

TEST_F(HalvaneRun, UnsoundInputIsRefusedBeforeTheDrop)
{
    station(1, 3, 2, 3, 2);
    earlierResults();
    // Without the primary key a rack can be given two statuses in one run, and utf8mb4 lets sums
    // hold the names outside ASCII that come further down.
    plan("ALTER TABLE sums MODIFY outputfield VARCHAR(100) CHARACTER SET utf8mb4 NOT NULL;"
         "ALTER TABLE selection DROP PRIMARY KEY;");
    // cleanUp has to undo what would disturb later cases, because they share one set of tables and
    // a leftover could be reported in place of the next case's message.
    struct Case {
        std::string setUp, message, cleanUp;
    };
    // The figures follow from the four racks of the station: 100 to 351 adds 252, which makes 256,
    // one above the 255 characters the selects column holds. A repeated status is refused even
    // when it is the same, as for rack 4, whose clean-up deletes both rows and puts one back. The
    // first constraint case leaves its runcons row in place, and the second relies on it: rack 6
    // then lies in the gap below rack 8, so comparing with the highest number would not catch it.
    const Case cases[] = {
        {"UPDATE runs SET numcombos = -1", "Number of combinations is negative: -1\n",
         "UPDATE runs SET numcombos = 2"},
        {"INSERT INTO racks (idx) VALUES (-3)", "Rack number -3 in the rack table is below 0.\n",
         "DELETE FROM racks WHERE idx = -3"},
        {"INSERT INTO racks (idx) SELECT seq FROM seq_100_to_351",
         "Too many racks for the selection string: 256 vs. 255\n",
         "DELETE FROM racks WHERE idx >= 100"},
        {"INSERT INTO selection VALUES (1, 3, 2)",
         "Rack 3 has more than one selection status in this run.\n",
         "DELETE FROM selection WHERE rack = 3 AND status = 2"},
        {"INSERT INTO selection VALUES (1, 4, 0)",
         "Rack 4 has more than one selection status in this run.\n",
         "DELETE FROM selection WHERE rack = 4; INSERT INTO selection VALUES (1, 4, 0)"},
        {"INSERT INTO runcons VALUES (1, 'c'); INSERT INTO constraints VALUES ('c', 2, 1), ('c', 9, 0)",
         "A constraint of this run names rack 9, which is not in the rack table.\n",
         "DELETE FROM constraints"},
        {"INSERT INTO racks (idx) VALUES (8); INSERT INTO constraints VALUES ('c', 1, 1), ('c', 6, 0)",
         "A constraint of this run names rack 6, which is not in the rack table.\n",
         "DELETE FROM constraints; DELETE FROM racks WHERE idx = 8"},
    };
    for (const Case& c : cases) {
        plan(c.setUp);
        Outcome outcome = halvane();
        EXPECT_EQ(outcome.status, 1) << c.setUp;
        EXPECT_EQ(outcome.out, c.message) << c.setUp;
        expectEarlierResultsKept();
        plan(c.cleanUp);
    }

    // Extra columns the server will not add to the new table are refused by
    // the server itself, on a trial table, before the earlier one is dropped.
    struct Rejected {
        std::string values, error;
    };
    // The suffixes _ttl and _xcd are added to a name before it reaches the server. 'power' and
    // 'runtime' collide with fixed columns, and column names compare without regard to case, so
    // 'Power' collides too, as does 'WATER' with 'water'. Sixty-one letters and "_ttl" make 65
    // characters, one over the limit of 64. The last two names hold a zero character and a
    // four-byte UTF-8 character, neither of which an identifier may contain.
    const Rejected rejectedColumns[] = {
        {"('power')", "Duplicate column name 'power_ttl'"},
        {"('water'), ('Power')", "Duplicate column name 'Power_ttl'"},
        {"('water'), ('WATER')", "Duplicate column name 'WATER_ttl'"},
        {"('w\u00e4rme'), ('W\u00c4RME')", "Duplicate column name 'W\u00c4RME_ttl'"},
        {"('runtime')", "Duplicate column name 'runtime_ttl'"},
        {"(REPEAT('a', 61))",
         "Identifier name '" + std::string(61, 'a') + "_ttl' is too long"},
        {"(CONCAT('water', CHAR(0), 'x'))",
         "You have an error in your SQL syntax; check the manual that corresponds to your MariaDB"
         " server version for the right syntax to use near '`water' at line 1"},
        {"(CONCAT('x', CONVERT(UNHEX('F09F9880') USING utf8mb4)))",
         "Invalid utf8mb4 character string: 'x\\xF0\\x9F\\x98\\x80_ttl'"},
    };
    for (const Rejected& c : rejectedColumns) {
        plan("DELETE FROM sums; INSERT INTO sums (outputfield) VALUES " + c.values);
        // The statement quoted names `results` although the earlier table is untouched: the trial
        // is a temporary table of the same name, which hides the permanent one within its own
        // connection.
        expectFailureMessages(halvane(), false,
                              "Failure to execute: \n\t" + c.error +
                                  "\n\n\tOn query: \"alter table `results` add column ",
                              "", c.values);
        expectEarlierResultsKept();
        EXPECT_EQ(output("SHOW TABLES"), "results\n") << c.values;
    }
    plan("DELETE FROM sums");

    // A constraint of another run, or a sound one, is no reason to refuse;
    // neither are names the server tells apart though a locale's case
    // folding would not.
    plan("INSERT INTO constraints VALUES ('c', 2, 1), ('c', 3, 0), ('other', 99, 1);"
         "INSERT INTO runcons VALUES (2, 'other');"
         "INSERT INTO sums (outputfield) VALUES ('\u00df'), ('\u1e9e');");
    Outcome outcome = halvane();
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(rows().size(), 4u);
    EXPECT_EQ(output("SHOW TABLES"), "results\n");
}

TEST_F(HalvaneRun, MorePairsThanTheEngineHoldsAreRefusedBeforeTheDrop)
{
    station(1, 3, 2, 3, 2);
    earlierResults();
    std::string checksum = output("CHECKSUM TABLE results EXTENDED");
    // 320 pairs add 640 columns to the 384 fixed ones. The total of 1024 is above the 1017 that
    // InnoDB holds but below the server's general limit of 4096, so the refusal comes from the
    // storage engine and not from the SQL layer.
    plan("INSERT INTO sums (outputfield) SELECT CONCAT('extra', seq) FROM seq_1_to_320");
    Outcome outcome = halvane();
    expectFailureMessages(outcome, false,
                          "Failure to execute: \n\tCan't create table `vesk_output`."
                          "`results` (errno: 185 ",
                          "", "320 sums rows");
    EXPECT_NE(outcome.out.find("\"Too many columns\""), std::string::npos) << outcome.out;
    expectEarlierResultsKept();
    EXPECT_EQ(output("CHECKSUM TABLE results EXTENDED"), checksum);
    EXPECT_EQ(output("SHOW TABLES"), "results\n");
}

TEST_F(HalvaneRun, FreshTableHasTheFixedColumnsThenOnePairPerSumsRow)
{
    station(0, 2, 1, 1, 2);
    // This table has no selects column, so a row kept from it would stand out by a NULL there in
    // the check after the run.
    output("CREATE TABLE results (idx INT); INSERT INTO results VALUES (1);");
    ASSERT_EQ(halvane().status, 0);
    std::vector<std::string> fixed = expectedFixedColumns();
    // Guards the expected list itself, so that a line lost from fixedColumns shows up as a wrong
    // count before the two lists are compared.
    ASSERT_EQ(fixed.size(), 384u);
    EXPECT_EQ(columnsOf("results"), fixed);
    EXPECT_EQ(output("SELECT COUNT(*) FROM results WHERE selects IS NULL"), "0\n");

    // Both rows get a pair of columns, whatever their increment value is, with _ttl of type double
    // before _xcd of type int.
    plan("INSERT INTO sums (outputfield, increment) VALUES ('water', 1), ('heat', 0);");
    ASSERT_EQ(halvane().status, 0);
    std::vector<std::string> widened = fixed;
    for (const char* column : {"water_ttl double", "water_xcd int", "heat_ttl double",
                               "heat_xcd int"})
        widened.push_back(column);
    EXPECT_EQ(columnsOf("results"), widened);

    // The key, the selection string's width and the defaults of a fresh row.
    EXPECT_EQ(output("SELECT column_name, is_nullable, column_key, extra, character_maximum_length,"
                     " IFNULL(column_default, 'none') FROM information_schema.columns"
                     " WHERE table_schema = 'vesk_output' AND table_name = 'results'"
                     " AND column_name IN ('idx', 'selects', 'finished') ORDER BY ordinal_position"),
              "idx\tNO\tPRI\tauto_increment\tNULL\tnone\n"
              "selects\tYES\t\t\t255\tNULL\n"
              "finished\tYES\t\t\tNULL\t0\n");
    // COUNT of a column leaves NULLs out, so the three zeros mean that the new rows have no values
    // in those columns yet; finished is 0 by its default. The key starts again at 1 since the
    // table was made anew.
    EXPECT_EQ(output("SELECT GROUP_CONCAT(idx ORDER BY idx), MIN(finished), MAX(finished),"
                     " COUNT(power_ttl), COUNT(any_exceeded_inc), COUNT(water_xcd) FROM results"),
              "1,2\t0\t0\t0\t0\t0\n");
}

TEST_F(HalvaneRun, NoCombinationsLeavesTheWidenedTableEmpty)
{
    // numcombos is 0: the old table must still be replaced and widened, but no row is added.
    station(0, 2, 1, 2, 0);
    plan("INSERT INTO sums (outputfield) VALUES ('');");
    output("CREATE TABLE results (idx INT); INSERT INTO results VALUES (1);");
    Outcome outcome = halvane();
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(output("SELECT COUNT(*) FROM results"), "0\n");
    std::vector<std::string> columns = columnsOf("results");
    // 384 fixed columns and one pair make 386, so the pair sits at positions 384 and 385.
    ASSERT_EQ(columns.size(), 386u);
    EXPECT_EQ(columns[384], "_ttl double");
    EXPECT_EQ(columns[385], "_xcd int");
}

TEST_F(HalvaneRun, TableNameIsTakenExactly)
{
    // The name as the server should store it. The call below writes it for a single-quoted SQL
    // string, where a backslash and a double quote stand for a plain double quote, and the last
    // query doubles the backtick because it quotes the name with backticks.
    const std::string name = "it`s a \"run\"";
    station(0, 2, 1, 1, 3, "it`s a \\\"run\\\"");
    Outcome outcome = halvane();
    EXPECT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(output("SELECT table_name FROM information_schema.tables"
                     " WHERE table_schema = 'vesk_output'"),
              name + "\n");
    EXPECT_EQ(output("SELECT COUNT(*) FROM `it``s a \"run\"`"), "3\n");
}

TEST_F(HalvaneRun, ServerRejectionOfTheNameEndsWithTheLibrarysMessage)
{
    // A name the server refuses (trailing blank) passes every check of the
    // run; the server rejects the trial's create statement itself.
    station(0, 2, 1, 1, 1, "bad name ");
    expectFailureMessages(halvane(), false,
                          "Failure to execute: \n\tIncorrect table name 'bad name '\n\n"
                          "\tOn query: \"create temporary table `bad name ` (idx int ",
                          "", "a name with a trailing blank");
    EXPECT_EQ(output("SHOW TABLES"), "");
}

TEST_F(HalvaneRun, SizesRunFromMinToMaxWithEveryRackDrawn)
{
    // Racks 1 and 2 always selected, 3 to 6 selectable; 7 has status 3.
    station(2, 4, 2, 6, 40);
    // Rack 7 belongs to the run but can be neither drawn nor always selected, so its character
    // must stay '0' throughout.
    plan("INSERT INTO racks (idx) VALUES (7); INSERT INTO selection VALUES (1, 7, 3);");
    Outcome outcome = halvane();
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    EXPECT_EQ(outcome.out + outcome.err, "");

    std::vector<Row> all = rows();
    ASSERT_EQ(all.size(), 5u * 40u);
    std::map<int, std::set<std::string>> strings;
    std::map<int, std::vector<int>> drawn;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Row& row = all[i];
        // Rows come size by size: for i = 85, 85 / 40 = 2 gives size 4 and 85 % 40 = 5 gives
        // combination 5.
        EXPECT_EQ(row.selectednum, 2 + int(i / 40));
        EXPECT_EQ(row.combonum, int(i % 40));
        EXPECT_EQ(row.needssams, 0);
        ASSERT_EQ(row.selects.size(), 7u);
        EXPECT_EQ(row.selects.substr(0, 2), "11");
        EXPECT_EQ(row.selects[6], '0');
        EXPECT_EQ(std::count(row.selects.begin(), row.selects.end(), '1'), row.selectednum)
            << row.selects;
        strings[row.selectednum].insert(row.selects);
        drawn[row.selectednum].resize(7);
        for (int p = 0; p < 7; ++p)
            drawn[row.selectednum][p] += row.selects[p] == '1';
    }
    // The smallest size draws nothing; the largest selects every rack.
    EXPECT_EQ(strings[2], (std::set<std::string>{"1100000"}));
    EXPECT_EQ(strings[6], (std::set<std::string>{"1111110"}));
    // A matter of chance, though a slim one: at size 3 one rack of four is drawn, so a given rack
    // is missed in all 40 combinations with a probability of (3/4)^40, about one in 100,000.
    for (int n = 3; n <= 5; ++n)
        for (int p = 2; p < 6; ++p)
            EXPECT_GT(drawn[n][p], 0) << "size " << n << " rack " << p + 1;
}

// The draw is seeded from the clock in seconds: runs in different seconds
// draw different combinations, runs within one second the same ones.
TEST_F(HalvaneRun, DrawIsSeededFromTheTimeInSeconds)
{
    // Ten of twenty racks, forty times: two seeds give the same draw by no
    // real chance. Runs 1 and 2 plan the same station.
    plan("INSERT INTO racks (idx) SELECT seq FROM seq_1_to_20;"
         "INSERT INTO selection (run, rack, status) SELECT r.seq, k.seq, 0"
         " FROM seq_1_to_2 r, seq_1_to_20 k;"
         "INSERT INTO runs (idx, min, max, tblname, numcombos)"
         " VALUES (1, 10, 10, 'first', 40), (2, 10, 10, 'second', 40);");
    auto selections = [](const std::string& table) {
        return output("SELECT selects FROM `" + table + "` ORDER BY idx");
    };
    // Waits until the clock has moved past the given second and returns the new one, so that a
    // caller starts near the beginning of a second.
    auto nextSecond = [](std::time_t after) {
        while (std::time(nullptr) <= after)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return std::time(nullptr);
    };

    ASSERT_EQ(halvane({"1"}).status, 0);
    std::string earlier = selections("first");
    ASSERT_EQ(linesOf(earlier).size(), 40u);
    // Without this wait both runs could fall into one second and draw alike.
    nextSecond(std::time(nullptr));
    ASSERT_EQ(halvane({"1"}).status, 0);
    EXPECT_NE(selections("first"), earlier) << "runs in different seconds drew alike";

    // Only a pair of runs seen to start and end within one second counts.
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Starting right after a tick leaves the pair nearly a whole second. The runs overlap,
        // which is possible because they write to different tables.
        std::time_t second = nextSecond(std::time(nullptr));
        StartedProgram one = startProgram("halvane", {"1"});
        StartedProgram two = startProgram("halvane", {"2"});
        Outcome first = finishProgram(one), other = finishProgram(two);
        ASSERT_EQ(first.status, 0) << first.out;
        ASSERT_EQ(other.status, 0) << other.out;
        // If the clock has moved on, the two may have been seeded in different seconds, and
        // nothing can be concluded from their tables.
        if (std::time(nullptr) != second)
            continue;
        EXPECT_EQ(selections("first"), selections("second"));
        return;
    }
    GTEST_SKIP() << "no pair of runs fitted into one second";
}

TEST_F(HalvaneRun, ConstraintsFireInListOrderAndCountTriggersByIntegerPart)
{
    // Rack 1 is the only selectable rack, so every combination holds it.
    plan("ALTER TABLE constraints MODIFY `trigger` DOUBLE;"
         "INSERT INTO racks (idx) SELECT seq FROM seq_1_to_7;"
         "INSERT INTO selection VALUES (1, 1, 0), (1, 2, 4);"
         "INSERT INTO runcons VALUES (1, 'late'), (1, 'first'), (1, 'chained'), (1, 'none'),"
         " (1, 'loose'), (1, 'missing');"
         // fires only if rack 3 were set before it: it is set later
         "INSERT INTO constraints VALUES ('late', 3, 1), ('late', 5, 0);"
         // trigger 1.5 counts
         "INSERT INTO constraints VALUES ('first', 1, 1.5), ('first', 3, 0);"
         "INSERT INTO constraints VALUES ('chained', 3, 1), ('chained', 4, 0), ('chained', 2, 0);"
         "INSERT INTO constraints VALUES ('none', 1, 0), ('none', 6, 0);"
         "INSERT INTO constraints VALUES ('loose', 1, 2), ('loose', 7, 0.9);");
    // Traced in list order: 'late' finds rack 3 unset, 'first' is triggered by rack 1 and sets 3,
    // 'chained' then sets 4 and 2. 'none' has no trigger and does not fire, 'loose' has the values
    // 2 and 0.9, whose integer parts are not 1, and 'missing' has no constraint rows. That leaves
    // racks 1 to 4 set, or "1111000". Rack 2 shows that a rack of status 4 can be brought in by a
    // constraint.
    runRow(1, 1, 5);
    Outcome outcome = halvane();
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    for (const Row& row : rows())
        EXPECT_EQ(row.selects, "1111000");
}

TEST_F(HalvaneRun, StatusesAreReadByTheirIntegerPart)
{
    // As a DOUBLE the column keeps fractions. Status 2.5 counts as 2 and makes rack 1 always
    // selected, 0.7 counts as 0 and makes rack 4 selectable; 7 and -1 are ignored, 3 and 4 keep
    // racks 5 and 6 out of the draw, and rack 8 is not in the rack table. Size 1 is therefore rack
    // 1 alone and size 2 adds rack 4.
    plan("ALTER TABLE selection MODIFY status DOUBLE;"
         "INSERT INTO racks (idx) SELECT seq FROM seq_1_to_7;"
         "INSERT INTO selection VALUES (1, 1, 2.5), (1, 2, 7), (1, 3, -1), (1, 4, 0.7),"
         " (1, 5, 3), (1, 6, 4), (1, 8, 0);");
    runRow(1, 2, 10);
    Outcome outcome = halvane();
    ASSERT_EQ(outcome.status, 0) << outcome.out;
    for (const Row& row : rows())
        EXPECT_EQ(row.selects, row.selectednum == 1 ? "1000000" : "1001000");
}

// Rack 1 provides SAMS and is not drawn, rack 2 needs it. The rule is on
// for any newsams but 0 and NULL; the column is made one that keeps every
// value as stored.
TEST_F(HalvaneRun, SamsNeedIsFlaggedWheneverNewsamsIsNotZero)
{
    plan("ALTER TABLE runs MODIFY newsams DOUBLE;"
         "INSERT INTO racks (idx, sams) VALUES (1, 2), (2, 1), (3, 0), (4, 2);"
         "INSERT INTO selection VALUES (1, 2, 0), (1, 3, 0);");
    // Sixty draws of one rack out of racks 2 and 3 make it practically certain that both turn up.
    runRow(1, 1, 60);
    struct Case {
        const char* newsams;
        bool on;
    };
    for (const Case& c : {Case{"1", true}, Case{"2", true}, Case{"-1", true}, Case{"0.5", true},
                          Case{"-0.25", true}, Case{"0", false}, Case{"NULL", false}}) {
        plan(std::string("UPDATE runs SET newsams = ") + c.newsams + ";");
        Outcome outcome = halvane();
        ASSERT_EQ(outcome.status, 0) << c.newsams << ": " << outcome.out;
        std::set<int> flags;
        for (const Row& row : rows()) {
            // The flag reports that a provider is needed; the provider itself is not written into
            // the stored selection.
            EXPECT_EQ(row.selects[0], '0') << c.newsams;
            EXPECT_EQ(row.needssams, c.on && row.selects[1] == '1' ? 1 : 0)
                << c.newsams << ": " << row.selects;
            flags.insert(row.needssams);
        }
        // With the rule on, both values must occur, otherwise the check in the loop would have
        // seen just one kind of row.
        EXPECT_EQ(flags, (c.on ? std::set<int>{0, 1} : std::set<int>{0})) << c.newsams;
    }

    // Off, the SAMS racks play no part: no provider is needed.
    plan("DELETE FROM racks WHERE sams = 2;");
    for (const char* off : {"0", "NULL"}) {
        plan(std::string("UPDATE runs SET newsams = ") + off + ";");
        Outcome outcome = halvane();
        ASSERT_EQ(outcome.status, 0) << off << ": " << outcome.out;
        for (const Row& row : rows())
            EXPECT_EQ(row.needssams, 0) << off;
    }
}

TEST_F(HalvaneRun, SamsRuleWithoutProviderOrWithoutNeedStopsBeforeTheDrop)
{
    // Rack 1 needs SAMS but no rack has sams 2, so there is no provider; the run row turns the
    // rule on with newsams 1.
    plan("INSERT INTO racks (idx, sams) VALUES (1, 1), (2, 0);"
         "INSERT INTO selection VALUES (1, 1, 0), (1, 2, 0);");
    runRow(1, 1, 1, "results", "1");
    earlierResults();
    Outcome outcome = halvane();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "Problem in the SAMS table, which is needed for this run.\n");
    expectEarlierResultsKept();

    // The reverse case: rack 2 now provides and no rack needs. It is reported by a different
    // message, the one for a query without rows, so the test tells the two refusals apart.
    plan("UPDATE racks SET sams = 2 WHERE idx = 2; UPDATE racks SET sams = 0 WHERE idx = 1;");
    outcome = halvane();
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "No rows in query \"select idx from racks where sams=1\n");
    expectEarlierResultsKept();
}

}  // namespace
