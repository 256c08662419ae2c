/*
 * Runs the evaluator-standin program against a database server and compares what it writes into a
 * results table, or prints on refusal, with expected figures. The fixture loads the planning rows
 * and creates an empty results table; a test then adds combinations, starts the program for run 5
 * and reads the table back with SQL. The run row names the results table, so the name in planning,
 * resultsTable and the queries must agree. It holds a backtick, which is doubled wherever SQL
 * quotes it with backticks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

#include "support.h"

namespace {

// Three racks (numbered 3, 7 and 12) in two modules, one of them at an RFCA
// location and one an attached payload, and a run whose allowances the
// combinations below reach, pass or stay within.
const char* const planning = R"(
INSERT INTO modules (idx, acronym, MTL_min, MTL_max, MTL_RFCA_min, MTL_RFCA_max, MTL_total, acoustics)
  VALUES (1, 'LAB', 5, 10, 20, 40, 3, 50), (2, 'NOD2', 5, 10, 20, 40, 2, 50);
INSERT INTO locations (idx, module, RFCA) VALUES (1, 1, 0), (2, 1, 1), (3, 2, 2);
INSERT INTO racks (idx, acronym, partner, location, attached, cycles_per_increment, hrs_per_cycle,
                   upmass_resupply, mid_resupply, stowage, power, keepalive_power,
                   crew_training, crew_time, MTL_flow, MTL_flow_keepalive) VALUES
  (3, 'A', 'P', 1, 0, 10, 10, 200, 2, 6, 2, 0.5, 10, 12, 3, 0),
  (7, 'B', 'P', 2, 1, 1, 240, 400, 0, 4, 1, 1, 15, 5, 50, 30),
  (12, 'C', 'Q', 3, 0, 5, 20, 100, 4, 8, 1, 0.2, 25, 10, 0, 0);
INSERT INTO runs (idx, name, min, max, numcombos, tblname, newsams, inclength, upmass, bulk, MLE,
                  crewtime, crewtrng, stowage, power, keepalive, hskpg, middeckmass, rack_overhead)
  VALUES (5, 'test', 0, 3, 1, 'odd`name', 0, 10, 1000, 100, 5, 14, 30, 1, 2, 1.5, 0.5, 10, 0.5);
INSERT INTO sums (outputfield, increment, name) VALUES ('ku band', 1, 'Ku band');
)";

// The columns the evaluator reads and writes, and two it leaves alone.
const char* const resultsTable = R"(
CREATE TABLE `odd``name` (
  idx int not null auto_increment primary key, selects varchar(255), combonum int,
  selectednum int, finished int default 0, needssams int, power_ttl double,
  runtime_ttl double,
  upmass_ttl double, upmass_xcd int, crewtrng_ttl double, crewtrng_xcd int,
  crewtime_ttl double, crewtime_xcd int, middecks_ttl double, middecks_xcd int,
  stowage_ttl double, stowage_xcd int, keepalive_ttl double, keepalive_xcd int,
  energy_ttl double, energy_xcd int, energy_crewtend_ttl double, energy_crewtend_xcd double,
  acoustics_xcd int, acoustics_crewtend_xcd int, MTL_xcd double, MTL_crewtend_xcd double,
  LTL_xcd double, LTL_crewtend_xcd double, any_exceeded_inc int, any_exceeded_simul int,
  `ku band_ttl` double, `ku band_xcd` int);
)";

// Fixes the field order of the expected rows in the first test. The last two, power_ttl and
// any_exceeded_simul, are expected to stay NULL.
const char* const evaluatedColumns =
    "runtime_ttl, upmass_ttl, upmass_xcd, crewtrng_ttl, crewtrng_xcd, crewtime_ttl, "
    "crewtime_xcd, middecks_ttl, middecks_xcd, stowage_ttl, stowage_xcd, keepalive_ttl, "
    "keepalive_xcd, energy_ttl, energy_xcd, MTL_xcd, acoustics_xcd, energy_crewtend_ttl, "
    "energy_crewtend_xcd, acoustics_crewtend_xcd, MTL_crewtend_xcd, LTL_xcd, LTL_crewtend_xcd, "
    "`ku band_ttl`, `ku band_xcd`, any_exceeded_inc, finished, power_ttl, any_exceeded_simul";

// Adds one row for each selection string, in the order given; the auto-increment idx keeps that
// order for the queries. Character n stands for the n-th rack by number, so "101" selects racks 3
// and 12. The strings go into the SQL unescaped, and combonum and selectednum are the same in each
// row, whatever the string selects.
void addCombinations(const std::vector<std::string>& selects)
{
    std::string statements;
    for (const std::string& s : selects)
        statements += "INSERT INTO `odd``name` (combonum, selectednum, selects, needssams) VALUES (0, 1, '" +
                      s + "', 0);";
    sql("vesk_output", statements);
}

std::string evaluated()
{
    return sql("vesk_output",
               std::string("SELECT ") + evaluatedColumns + " FROM `odd``name` ORDER BY idx");
}

class Evaluator : public OnFreshDatabases<> {
protected:
    void SetUp() override
    {
        // The base class must come first: the inserts that follow need the planning tables to
        // exist already.
        OnFreshDatabases::SetUp();
        sql("vesk_data", planning);
        sql("vesk_output", resultsTable);
    }
};

}  // namespace

// Increment of 240 hours: allowances upmass 900, crew training 30, crew time
// 20, middecks 5, stowage 16, keep-alive 1, energy 480, MTL 1200, acoustics
// 4080. Rack A adds upmass 320, MTL 500 (flow 3 raised to 5); B (RFCA,
// attached) upmass 600, MTL 9600 (flow 50 held at 40); C upmass 190.
TEST_F(Evaluator, FillsTheResultColumnsOfEveryCombination)
{
    // For "101" energy is 270 for A (100 h at 2 plus 140 h at 0.5) and 128 for C, 398 together and
    // within 480, while training 35, crew time 22 and middecks 6 pass their allowances and set
    // any_exceeded_inc. For "010" the MTL flow alone does so; its keep-alive of 1 reaches the
    // allowance exactly and is not flagged.
    addCombinations({"000", "101", "010", "100"});
    Outcome run = runProgram("evaluator-standin", {"5"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.out + run.err, "");
    // One line per combination, its fields in the order of evaluatedColumns.
    EXPECT_EQ(evaluated(),
              "0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\tNULL\tNULL\n"
              "200\t510\t0\t35\t1\t22\t1\t6\t1\t14\t0\t0.7\t0\t398\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t0\tNULL\tNULL\n"
              "240\t600\t0\t15\t0\t5\t0\t0\t0\t4\t0\t1\t0\t240\t0\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t1\t0\tNULL\tNULL\n"
              "100\t320\t0\t10\t0\t12\t0\t2\t0\t6\t0\t0.5\t0\t270\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\tNULL\tNULL\n");
}

// Figures whose totals take all seventeen digits of a double (a third,
// tenths that binary cannot hold): each total must read back from the table
// as the very number the evaluator worked out, whatever its length.
TEST_F(Evaluator, TotalsReadBackAsExactlyTheNumbersWorkedOut)
{
    struct Figures {
        double cycles, hours, upmass, middecks, stowage, power, keepalive, training, crewtime;
    };
    const Figures a = {3, 7.7, 100.1, 0.3, 0.7, 1.1, 0.35, 1.0 / 3, 2.2};
    const Figures c = {0.1, 0.2, 0.9, 1.7, 0.1, 2.3, 0.05, 0.1, 1.0 / 7};
    const double inclength = 10.5, middeckmass = 9.81, overhead = 0.3;
    auto setRack = [](int idx, const Figures& f) {
        std::ostringstream update;
        // Seventeen significant digits let a double survive the way through decimal text
        // unchanged, so the SQL denotes the very values that parts() computes with.
        update << std::setprecision(17) << "UPDATE racks SET cycles_per_increment=" << f.cycles
               << ", hrs_per_cycle=" << f.hours << ", upmass_resupply=" << f.upmass
               << ", mid_resupply=" << f.middecks << ", stowage=" << f.stowage
               << ", power=" << f.power << ", keepalive_power=" << f.keepalive
               << ", crew_training=" << f.training << ", crew_time=" << f.crewtime
               << " WHERE idx=" << idx << ";";
        return update.str();
    };
    // The literals here repeat inclength, middeckmass and overhead above and must change together
    // with them.
    sql("vesk_data", setRack(3, a) + setRack(12, c) +
                         "UPDATE runs SET inclength=10.5, middeckmass=9.81, rack_overhead=0.3"
                         " WHERE idx=5;");
    addCombinations({"100", "101"});
    Outcome run = runProgram("evaluator-standin", {"5"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;

    // One rack's part of each column, in the order read back below.
    auto parts = [&](const Figures& f) {
        // For figures a this gives 3 * 7.7 = 23.1 h of running; of the 10.5 * 24 = 252 h
        // increment, the other 228.9 h draw keep-alive power, for an energy of about 105.5. The
        // totals are compared exactly, so even a regrouping of these expressions can change a last
        // digit and fail the test.
        double runtime = f.cycles * f.hours;
        return std::vector<double>{
            runtime,
            (overhead + 1) * f.upmass + f.middecks * middeckmass,
            f.training,
            f.crewtime,
            f.middecks,
            f.stowage,
            f.keepalive,
            runtime * f.power + (inclength * 24 - runtime) * f.keepalive};
    };
    // Rack 3 alone for "100", racks 3 and 12 for "101".
    std::vector<double> alone = parts(a), withC = parts(a), ofC = parts(c);
    for (std::size_t n = 0; n < withC.size(); ++n)
        withC[n] = 0 + withC[n] + ofC[n];  // added rack by rack, in rack order
    std::istringstream rows(sql("vesk_output",
                                "SELECT runtime_ttl, upmass_ttl, crewtrng_ttl, crewtime_ttl,"
                                " middecks_ttl, stowage_ttl, keepalive_ttl, energy_ttl"
                                " FROM `odd``name` ORDER BY idx"));
    const char* const columns[] = {"runtime", "upmass", "crewtrng", "crewtime",
                                   "middecks", "stowage", "keepalive", "energy"};
    for (const std::vector<double>* expected : {&alone, &withC}) {
        std::string row;
        ASSERT_TRUE(std::getline(rows, row));
        std::istringstream fields(row);
        for (std::size_t n = 0; n < expected->size(); ++n) {
            std::string field;
            std::getline(fields, field, '\t');
            // Compared with EXPECT_EQ, not EXPECT_DOUBLE_EQ, which would let a few units in the
            // last place pass.
            EXPECT_EQ(std::strtod(field.c_str(), nullptr), (*expected)[n])
                << columns[n] << ": " << field << " read back, " << std::setprecision(17)
                << (*expected)[n] << " worked out";
        }
    }
}

TEST_F(Evaluator, AnEmptyResultsTableIsNoFailure)
{
    Outcome run = runProgram("evaluator-standin", {"5"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

TEST_F(Evaluator, AWrongSizedSelectionStringStopsBeforeAnythingIsWritten)
{
    // The sound "100" stands before the faulty string, so a program that wrote its results while
    // still checking would leave a filled row for the count below to find.
    addCombinations({"100", "10", "001"});
    Outcome run = runProgram("evaluator-standin", {"5"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "Selection string is the wrong size. Possible data corruption?\n");
    EXPECT_EQ(sql("vesk_output", "SELECT count(*) FROM `odd``name` WHERE runtime_ttl IS NOT NULL"
                                 " OR any_exceeded_inc IS NOT NULL"),
              "0\n");
}

TEST_F(Evaluator, RefusesWhatItCannotEvaluate)
{
    struct Case {
        std::vector<std::string> args;
        std::string setup, out;
    };
    // The settings come all together or not at all: the run number with a host alone gets the
    // usage text.
    std::string usage = binDir() + "/evaluator-standin <run> [<host> <user> <pass> <db> <outputdb>]\n";
    for (const Case& c : std::vector<Case>{
             {{}, "", "Usage: " + usage},
             {{"5", "127.0.0.1"}, "", "Usage: " + usage},
             {{"five"}, "", "Not a run number: \"five\"\n"},
             {{"5x"}, "", "Not a run number: \"5x\"\n"},
             {{"6"}, "", "No rows in query \"select * from runs where idx=6\n"},
         }) {
        if (!c.setup.empty())
            sql("vesk_data", c.setup);
        Outcome run = runProgram("evaluator-standin", c.args);
        EXPECT_EQ(run.status, 1) << c.out;
        EXPECT_EQ(run.out, c.out);
    }

    // A rack that cannot be placed in a module cannot be totalled.
    sql("vesk_data", "UPDATE racks SET location=9 WHERE idx=7");
    // No combination has been added, and an empty results table is no failure by itself, so the
    // error comes from loading the racks. rfind at position 0 tests how the output begins.
    Outcome unplaced = runProgram("evaluator-standin", {"5"});
    EXPECT_EQ(unplaced.status, 1);
    EXPECT_EQ(unplaced.out.rfind("No rows in query", 0), 0u) << unplaced.out;
}

TEST_F(Evaluator, TakesAllConnectionSettingsFromTheCommandLine)
{
    sql("mysql", "CREATE DATABASE other_plans; CREATE DATABASE other_results;");
    // The new database is empty, so the schema has to be loaded ahead of the planning rows.
    sql("other_plans", readFile(sourceDir() + "/schema/planning.sql") + planning);
    sql("other_results", resultsTable);
    sql("other_results",
        "INSERT INTO `odd``name` (combonum, selectednum, selects, needssams) VALUES (0, 1, '100', 0)");
    Outcome run = runProgram("evaluator-standin", {"5", "127.0.0.1", "root", testPassword(),
                                                   "other_plans", "other_results"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // The default results table holds no combination here, so a filled row shows that the named
    // databases were used: rack A runs 10 * 10 = 100 h and passes no allowance.
    EXPECT_EQ(sql("other_results", "SELECT runtime_ttl, any_exceeded_inc FROM `odd``name`"),
              "100\t0\n");

    // A wrong password must fail, which shows that the argument is used and not replaced by the
    // default.
    Outcome refused = runProgram("evaluator-standin", {"5", "127.0.0.1", "root", "wrong",
                                                       "other_plans", "other_results"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("Failed to connect to database"), std::string::npos) << refused.err;
}
