// The readers on a results table that changes while they read it. Each run
// holds a program at a known statement with a table lock of the test's own,
// changes the results table meanwhile and then lets the program go on. The
// program must give a document of one state of the table, or one message
// and status 1 with every earlier file as it was; never a crash or a
// sanitizer's report.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "resultset.h"
#include "support.h"

namespace {

// Three racks of three partners, one module. numcombos 4 gives order 2:
// size 1 has 2 successes ("100", "010"), size 2 has 3 and size 3 has 1, so
// the 50 % point is 1.
const char* const planning = R"sql(
INSERT INTO runs VALUES (7, 'Changing', 1, 3, 4, 'fleen', 0, 10, 1000, 200, 10, 7, 100, 2, 5, 3,
                         1, 10, 1);
INSERT INTO modules VALUES (1, 'LAB', 0, 100, 0, 100, 0, 100, 0, 100, 10, 5);
INSERT INTO locations VALUES (1, 1, 0);
INSERT INTO racks (idx, acronym, partner, location, attached, cycles_per_increment,
                   hrs_per_cycle, upmass_resupply, power, crew_training, crew_time, MTL_flow)
VALUES (1, 'RA', 'NASA', 1, 0, 1, 24, 100, 1, 10, 2, 0.5),
       (2, 'RB', 'ESA', 1, 1, 2, 12, 50, 2, 30, 3, 0),
       (3, 'RC', 'JAXA', 1, 0, 3, 6, 25, 0.5, 5, 1, 0.1);
INSERT INTO selection VALUES (7, 1, 0), (7, 2, 0), (7, 3, 0);
INSERT INTO sums VALUES ('bandwidth', 1, 'Bandwidth', 0.2, 0.4, 0.8, 'square');
)sql";

// The columns the three readers use, with exceeded flags that give the
// graph's lines different points.
const char* const results = R"sql(
CREATE TABLE fleen (idx INT NOT NULL AUTO_INCREMENT PRIMARY KEY, selects VARCHAR(255),
                    selectednum INT, any_exceeded_inc INT, runtime_ttl DOUBLE,
                    crewtrng_xcd INT DEFAULT 0, crewtime_xcd INT DEFAULT 0,
                    upmass_xcd INT DEFAULT 0, keepalive_xcd INT DEFAULT 0,
                    stowage_xcd INT DEFAULT 0, middecks_xcd INT DEFAULT 0,
                    energy_xcd INT DEFAULT 0, energy_crewtend_xcd INT DEFAULT 0,
                    acoustics_xcd INT DEFAULT 0, acoustics_crewtend_xcd INT DEFAULT 0,
                    MTL_xcd INT DEFAULT 0, MTL_crewtend_xcd INT DEFAULT 0,
                    LTL_xcd INT DEFAULT 0, LTL_crewtend_xcd INT DEFAULT 0,
                    bandwidth_xcd INT DEFAULT 0);
INSERT INTO fleen (selects, selectednum, any_exceeded_inc, runtime_ttl)
VALUES ('100', 1, 0, 24), ('010', 1, 0, 12), ('001', 1, 1, 6), ('100', 1, 1, 24),
       ('110', 2, 0, 36), ('011', 2, 0, 18), ('101', 2, 0, 30), ('110', 2, 1, 36),
       ('111', 3, 0, 42), ('111', 3, 1, 42), ('111', 3, 1, 42), ('111', 3, 1, 42);
UPDATE fleen SET upmass_xcd = any_exceeded_inc WHERE selectednum > 1;
UPDATE fleen SET crewtrng_xcd = 1 WHERE idx IN (3, 10, 11);
UPDATE fleen SET bandwidth_xcd = 1 WHERE idx IN (4, 7, 8, 12);
)sql";

const char* const boxBuildModules = "select sum(modules.MTL_total)*runs.inclength*24 as MTL_max%";
const char* const extraLines = "select * from sums where increment=1";
const std::string earlier = "earlier\n";

const std::string wrongSize = "Selection string is the wrong size. Possible data corruption?\n";
const std::string changed =
    "The results table \"fleen\" changed while the report was being made.\n";
const std::string recreated =
    "Failure to execute: \n\tTable definition has changed, please retry transaction\n";

bool endsWithin(const StartedProgram& program, std::chrono::seconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!hasEnded(program) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return hasEnded(program);
}

class ChangingTable : public OnFreshDatabases<InTempDir<>> {
protected:
    void SetUp() override
    {
        OnFreshDatabases::SetUp();
        report = dir + "/report.ps";
        combos = dir + "/combos.txt";
        graph = dir + "/graph.ps";
        sql("vesk_data", planning);
        sql("vesk_output", results);
        lockSession = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_data");
    }
    std::vector<std::string> kelvoryArgs() const { return ::kelvoryArgs("7", report, combos); }
    std::vector<std::string> tressikArgs() const { return ::tressikArgs(graph, "fleen"); }
    std::vector<std::string> pordinArgs() const { return ::pordinArgs(graph, "10", "4", "fleen"); }

    void onLockSession(const std::string& statement)
    {
        ResultSet rs(&lockSession);
        rs.query << statement;
        rs.store();
    }

    // Runs program with table locked; once it waits at the statement like
    // pattern (or has ended), change runs on the test server and the lock
    // goes.
    Outcome runHeld(const std::string& program, const std::vector<std::string>& args,
                    const std::string& table, const std::string& pattern,
                    const std::string& change, bool mustWait = true)
    {
        onLockSession("LOCK TABLES " + table + " WRITE");
        StartedProgram started = startProgram(program, args);
        bool waited = waitsForTableLock(started, pattern);
        if (mustWait) {
            EXPECT_TRUE(waited) << program << " never waited at " << pattern;
        }
        sql("vesk_output", change);
        onLockSession("UNLOCK TABLES");
        return finishProgram(started);
    }

    // Gives each file earlier text; returns what the folder then holds.
    std::string writeEarlier(const std::vector<std::string>& files)
    {
        for (const std::string& file : files)
            writeFile(file, earlier);
        return filesIn(dir);
    }

    // Expects a failed run that left the folder as listed and every earlier
    // file as it was.
    void expectRefused(const Outcome& outcome, bool whole, const std::string& message,
                       const std::vector<std::string>& files, const std::string& listing,
                       const std::string& what)
    {
        EXPECT_EQ(outcome.signal, 0) << what << ": " << outcome.err;
        expectFailureMessages(outcome, whole, message, "", what);
        for (const std::string& file : files)
            EXPECT_EQ(readFile(file), earlier) << what << ": " << file;
        EXPECT_EQ(filesIn(dir), listing) << what;
    }

    std::string report, combos, graph;
    Connection lockSession;
};

// kelvory's main reads the table first; the box-build analysis waits at
// the modules while the table changes, so its reading follows the change.
TEST_F(ChangingTable, KelvoryRefusesAReportOfTwoStates)
{
    struct Case {
        const char* what;
        std::string before, during, message;
        bool reachesTheAnalysis;
    } cases[] = {
        // A string of 60 characters in main's reading; the analysis would
        // see only good ones again.
        {"main reads a string of the wrong size",
         "UPDATE fleen SET selects = REPEAT('1', 60) WHERE idx = 1;",
         "UPDATE fleen SET selects = '100' WHERE idx = 1;", wrongSize, false},
        {"the point moves", "", "UPDATE fleen SET any_exceeded_inc = 1 WHERE selectednum = 1;",
         changed, true},
        {"other strings at the same point", "",
         "UPDATE fleen SET selects = '001' WHERE idx = 2;", changed, true},
        // Size 1's two strings move to size 4, which becomes the point.
        {"the point moves, its strings alike", "",
         "UPDATE fleen SET selectednum = 4 WHERE selectednum = 1 AND any_exceeded_inc = 0;",
         changed, true},
        // The point is size 2 with "110" twice and "011"; then "011" twice.
        {"the same strings at the point, one of them once more",
         "UPDATE fleen SET selects = '110' WHERE idx = 7;"
         "UPDATE fleen SET any_exceeded_inc = 1 WHERE idx IN (2, 9);",
         "UPDATE fleen SET selects = '011' WHERE idx = 7;", changed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("vesk_output", "DROP TABLE fleen;" + std::string(results) + c.before);
        std::string listing = writeEarlier({report, combos});
        Outcome outcome = runHeld("kelvory", kelvoryArgs(), "modules", boxBuildModules,
                                  c.during, c.reachesTheAnalysis);
        expectRefused(outcome, true, c.message, {report, combos}, listing, c.what);
    }
}

TEST_F(ChangingTable, KelvoryReportsAChangeThatLeavesThePointsStringsAlone)
{
    Outcome undisturbed = runProgram("kelvory", kelvoryArgs());
    ASSERT_EQ(undisturbed.status, 0) << undisturbed.out << undisturbed.err;
    std::string expectedReport = readFile(report), expectedCombos = readFile(combos);
    ASSERT_NE(expectedReport.find("(Press Payloads Selected (1):)"), std::string::npos);

    writeEarlier({report, combos});
    Outcome outcome = runHeld("kelvory", kelvoryArgs(), "modules", boxBuildModules,
                              "UPDATE fleen SET any_exceeded_inc = 0 WHERE idx = 8;");
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");
    EXPECT_EQ(readFile(report), expectedReport);
    EXPECT_EQ(readFile(combos), expectedCombos);
}

// halvane may drop and refill the table between kelvory's two readings: the
// first reading holds nothing that keeps it waiting.
TEST_F(ChangingTable, KelvoryRefusesATableRebuiltBetweenItsReadings)
{
    std::string listing = writeEarlier({report, combos});
    onLockSession("LOCK TABLES modules WRITE");
    StartedProgram kelvory = startProgram("kelvory", kelvoryArgs());
    ASSERT_TRUE(waitsForTableLock(kelvory, boxBuildModules));

    StartedProgram halvane = startProgram("halvane", {"7"});
    bool halvaneEnded = endsWithin(halvane, std::chrono::seconds(120));
    if (!halvaneEnded)
        kill(halvane.pid, SIGKILL);
    Outcome rebuilt = finishProgram(halvane);
    onLockSession("UNLOCK TABLES");
    Outcome outcome = finishProgram(kelvory);

    ASSERT_TRUE(halvaneEnded) << "halvane waited on kelvory";
    EXPECT_EQ(rebuilt.status, 0) << rebuilt.out << rebuilt.err;
    expectRefused(outcome, true, changed, {report, combos}, listing, "rebuilt");
}

// tressik reads its extra lines after the sums, while the table has lost a
// selection size: the snapshot keeps every line to the table it began with;
// an engine without snapshots gives a line too short, which is refused.
TEST_F(ChangingTable, TressikDrawsEveryLineFromOneState)
{
    Outcome undisturbed = runProgram("tressik", tressikArgs());
    ASSERT_EQ(undisturbed.status, 0) << undisturbed.out << undisturbed.err;
    std::string expected = readFile(graph);
    ASSERT_NE(expected.find("0.2 0.4 0.8 setrgbcolor (square) 0 [ 75 50 75  ] drawLine"),
              std::string::npos);

    writeEarlier({graph});
    const std::string dropSize = "DELETE FROM fleen WHERE selectednum = 3;";
    Outcome outcome = runHeld("tressik", tressikArgs(), "sums", extraLines, dropSize);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");
    EXPECT_EQ(readFile(graph), expected);

    sql("vesk_output",
        "DROP TABLE fleen;" + std::string(results) + "ALTER TABLE fleen ENGINE=MyISAM;");
    std::string listing = writeEarlier({graph});
    outcome = runHeld("tressik", tressikArgs(), "sums", extraLines, dropSize);
    expectRefused(outcome, true, changed, {graph}, listing, "without snapshots");
}

// A table recreated after a reader's snapshot began and before its first
// statement on it: the reader stops with the server's reason.
TEST_F(ChangingTable, ATableRecreatedUnderTheSnapshotStopsTheReader)
{
    struct Case {
        const char* program;
        std::vector<std::string> args, files;
        std::string pattern;
    } cases[] = {
        {"kelvory", kelvoryArgs(), {report, combos}, "select selectednum, count(idx)%"},
        {"tressik", tressikArgs(), {graph}, "select count(idx) from `fleen`%"},
        {"pordin", pordinArgs(), {graph}, "select count(idx)/(4/100e0) as success%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        std::string listing = writeEarlier(c.files);
        onLockSession("LOCK TABLES vesk_output.fleen WRITE");
        StartedProgram started = startProgram(c.program, c.args);
        EXPECT_TRUE(waitsForTableLock(started, c.pattern));
        onLockSession("ALTER TABLE vesk_output.fleen FORCE");
        onLockSession("UNLOCK TABLES");
        expectRefused(finishProgram(started), false, recreated, c.files, listing, c.program);
    }
}

}  // namespace
