// The programs on servers that sites have configured: global session
// defaults, init_connect, another default engine, a read-only server, and
// halvane ended by a signal while it tries its new table. Every case runs on
// the sample station, with fewer combinations.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "resultset.h"
#include "support.h"

namespace {

// Server-wide settings for the life of one object, put back to the
// server's own defaults afterwards (the variables, separated by commas).
class GlobalSettings {
public:
    GlobalSettings(const std::string& assignments, const std::string& variables)
        : variables(variables)
    {
        if (!assignments.empty())
            sql("mysql", "SET GLOBAL " + assignments + ";");
    }
    ~GlobalSettings()
    {
        std::string reset;
        size_t from = 0;
        while (from < variables.size()) {
            size_t comma = variables.find(',', from);
            if (comma == std::string::npos)
                comma = variables.size();
            reset += (reset.empty() ? "" : ", ") + std::string("GLOBAL ") +
                     variables.substr(from, comma - from) + " = DEFAULT";
            from = comma + 1;
        }
        if (!reset.empty())
            sql("mysql", "SET " + reset + ";");
    }

private:
    std::string variables;
};

// A user who may do in the output database what halvane and the evaluator
// do there; init_connect runs for such a user, never for root.
const std::vector<std::string> planner = {"127.0.0.1", "planner", "pw", "vesk_data",
                                          "vesk_output"};

std::vector<std::string> settingsFor(const std::string& user)
{
    if (user == "planner")
        return planner;
    return {"127.0.0.1", "root", testPassword(), "vesk_data", "vesk_output"};
}

std::vector<std::string> withSettings(std::vector<std::string> args, const std::string& user)
{
    for (const std::string& setting : settingsFor(user))
        args.push_back(setting);
    return args;
}

void expectSuccess(const Outcome& outcome, const std::string& what)
{
    EXPECT_EQ(outcome.signal, 0) << what;
    EXPECT_EQ(outcome.status, 0) << what << ": " << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "") << what;
}

std::string fleenState()
{
    return sql("vesk_output", "SHOW TABLES; CHECKSUM TABLE fleen EXTENDED;");
}

class ServerSettings : public InTempDir<> {
protected:
    static void SetUpTestSuite()
    {
        resetDatabases();
        loadSampleStation("UPDATE runs SET numcombos = 20 WHERE idx = 1;"
                          // Text that another character set would give otherwise.
                          "UPDATE runs SET name = 'Increment 21 \u2013 baseline' WHERE idx = 1;");
        sql("mysql", userWhoMay("planner", "SELECT, INSERT, UPDATE, CREATE, DROP, ALTER,"
                                           " CREATE TEMPORARY TABLES"));
    }

    void SetUp() override
    {
        InTempDir::SetUp();
        pipeline("root");
    }

    // halvane and the stand-in evaluator, run 1, as the given user.
    static void pipeline(const std::string& user)
    {
        for (const char* program : {"halvane", "evaluator-standin"})
            expectSuccess(runProgram(program, withSettings({"1"}, user)), program);
    }

    // The three readers' documents, as the given user, one after another.
    std::string documents(const std::string& user, const std::string& what)
    {
        std::string report = dir + "/report.ps", combos = dir + "/combos.txt",
                    graph = dir + "/resources.ps", runtime = dir + "/runtime.ps";
        std::vector<std::string> settings = settingsFor(user);
        const std::string &name = settings[1], &password = settings[2];
        expectSuccess(runProgram("kelvory", kelvoryArgs("1", report, combos, password, name)),
                      "kelvory " + what);
        expectSuccess(runProgram("tressik", tressikArgs(graph, "fleen", password, name)),
                      "tressik " + what);
        expectSuccess(
            runProgram("pordin", pordinArgs(runtime, "10", "20", "fleen", password, name)),
            "pordin " + what);
        return readFile(report) + readFile(combos) + readFile(graph) + readFile(runtime);
    }
};

// The settings a site may give every new session, globally or through
// init_connect (which runs for an ordinary user only). Each changes what
// the statements keep or return on the landed code: inserts rolled back
// as the connection closes, a part of the racks, the sizes or the strings,
// a grouped statement refused, text in another character set.
struct SiteSetting {
    std::string name, assignments, variables, user;
};

const std::vector<SiteSetting> siteSettings = {
    {"autocommit off", "autocommit = 0", "autocommit", "root"},
    {"autocommit off by init_connect", "init_connect = 'SET autocommit = 0'", "init_connect",
     "planner"},
    {"a select limit", "sql_select_limit = 5", "sql_select_limit", "root"},
    {"only full group by",
     "sql_mode = 'ONLY_FULL_GROUP_BY,STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,"
     "NO_AUTO_CREATE_USER,NO_ENGINE_SUBSTITUTION'",
     "sql_mode", "root"},
    {"another character set by init_connect", "init_connect = 'SET NAMES latin1'",
     "init_connect", "planner"},
};

TEST_F(ServerSettings, EveryRowIsKeptAndEveryDocumentIsTheSame)
{
    const std::string rows = sql("vesk_output", "SELECT COUNT(*), SUM(any_exceeded_inc IS NULL),"
                                                " MIN(CHAR_LENGTH(selects)) FROM fleen");
    ASSERT_EQ(rows, "260\t0\t42\n");
    for (const SiteSetting& setting : siteSettings) {
        // The table the pipeline drew last, as the server's defaults show it.
        const std::string expected = documents("root", "with the server's defaults");
        {
            GlobalSettings site(setting.assignments, setting.variables);
            EXPECT_TRUE(documents(setting.user, setting.name) == expected) << setting.name;
            pipeline(setting.user);
        }
        EXPECT_EQ(sql("vesk_output", "SELECT COUNT(*), SUM(any_exceeded_inc IS NULL),"
                                     " MIN(CHAR_LENGTH(selects)) FROM fleen"),
                  rows)
            << setting.name;
    }
}

// The readers' snapshots need a transactional engine.
TEST_F(ServerSettings, TheResultsTableIsInnoDBWhateverTheDefaultEngine)
{
    for (const std::string engine : {"MyISAM", "Aria"}) {
        {
            GlobalSettings site("default_storage_engine = " + engine +
                                    ", default_tmp_storage_engine = " + engine,
                                "default_storage_engine,default_tmp_storage_engine");
            expectSuccess(runProgram("halvane", {"1"}), engine);
        }
        EXPECT_EQ(sql("information_schema", "SELECT engine FROM tables"
                                            " WHERE table_schema = 'vesk_output'"),
                  "InnoDB\n")
            << engine;
    }
}

// A replica is marked read-only; root's rights would pass that mark.
TEST_F(ServerSettings, WritersRefuseAReadOnlyServer)
{
    const std::string state = fleenState();
    {
        GlobalSettings site("read_only = 1", "read_only");
        for (const char* program : {"halvane", "evaluator-standin"}) {
            Outcome outcome = runProgram(program, {"1"});
            EXPECT_EQ(outcome.signal, 0) << program;
            expectFailureMessages(outcome, true,
                                  "The server is read-only, so nothing was written to it.\n", "",
                                  program);
        }
        EXPECT_FALSE(documents("root", "on a read-only server").empty());
    }
    EXPECT_EQ(fleenState(), state);
}

// halvane held while it tries its new table, ended by a signal. A reader
// holds the results table, so halvane cannot get past the drop, and every
// ALTER it sends that adds an extra column belongs to the trial.
TEST_F(ServerSettings, ASignalDuringTheTrialLeavesNothingBehind)
{
    // No core files from SIGQUIT.
    struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    sql("vesk_data", "INSERT INTO sums (outputfield, increment)"
                     " SELECT CONCAT('extra', seq), 0 FROM seq_1_to_60;");
    Connection watch = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_output");
    Connection reader = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_output");
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        const std::string what = strsignal(signal);
        const std::string state = fleenState();
        beginSnapshot(reader);
        ResultSet read(&reader);
        read.query << "SELECT COUNT(*) FROM fleen";
        read.store();

        StartedProgram halvane = startProgram("halvane", {"1"});
        std::string id;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (id.empty() && !hasEnded(halvane) && std::chrono::steady_clock::now() < deadline) {
            ResultSet seen(&watch);
            seen.query << "SELECT id FROM information_schema.processlist"
                       << " WHERE info LIKE 'alter table % add column `extra%'";
            seen.store();
            if (seen.size() > 0 && seen.next())
                id = std::string(seen["id"]);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(halvane.pid, signal);
        Outcome outcome = finishProgram(halvane);
        EXPECT_FALSE(id.empty()) << what << ": halvane never reached the trial: " << outcome.out;
        EXPECT_EQ(outcome.signal, signal) << what << ": " << outcome.out << outcome.err;

        // The server ends halvane's session once it sees the connection
        // gone, and its temporary table with it.
        bool gone = id.empty();
        while (!gone && std::chrono::steady_clock::now() < deadline) {
            ResultSet session(&watch);
            session.query << "SELECT COUNT(*) AS n FROM information_schema.processlist"
                          << " WHERE id = " << id;
            session.store();
            session.next();
            gone = std::string(session["n"]) == "0";
            if (!gone)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(gone) << what;
        endSnapshot(reader);
        EXPECT_EQ(fleenState(), state) << what;
    }
    sql("vesk_data", "DELETE FROM sums WHERE outputfield LIKE 'extra%';");
}

}  // namespace
