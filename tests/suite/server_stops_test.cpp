// Each program waiting on a table another session holds locked, while the
// server stops: one message and status 1, every file and the databases as
// they were.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "bad_input.h"

namespace badinput {
namespace {

// A server of the test's own beside the harness's, started the same way on
// a copy of the same prepared data directory, that a case can stop while a
// program waits on it.
class SecondServer {
public:
    SecondServer() : dir(makeTempDir()), socket(dir + "/mysqld.sock") {}
    ~SecondServer()
    {
        stop();
        removeTree(dir);
    }

    // Starts the server; the first start copies the template and the main
    // server's two databases.
    void start()
    {
        bool fresh = !fileExists(dir + "/data");
        starter = startProgram(sourceDir() + "/tests/start-mariadb", {SUITE_DB_TEMPLATE_DIR, dir});
        while (!fileExists(dir + "/port") && !hasEnded(starter))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (hasEnded(starter)) {
            Outcome failed = finishProgram(starter);
            starter.pid = -1;
            FAIL() << failed.out << failed.err;
        }
        port = std::atoi(readFile(dir + "/port").c_str());
        if (fresh) {
            run("mysql",
                "ALTER USER root@'127.0.0.1' IDENTIFIED BY " + sqlLiteral(testPassword()) + ";");
            std::vector<std::string> dumpArgs = rootOverSocket(testSocket());
            dumpArgs.insert(dumpArgs.end(), {"--databases", "vesk_data", "vesk_output"});
            Outcome dump = runProgram("/usr/bin/mariadb-dump", dumpArgs);
            ASSERT_EQ(dump.status, 0) << dump.err;
            run("mysql", dump.out);
        }
    }

    // Stops the server as an administrator would, ending every connection,
    // and waits until it has gone.
    void stop()
    {
        if (starter.pid < 0)
            return;
        kill(starter.pid, SIGTERM);
        finishProgram(starter);
        starter.pid = -1;
    }

    std::string run(const std::string& db, const std::string& statements)
    {
        return sqlAt(socket, db, statements);
    }

    int port = 0;
    const std::string& socketPath() const { return socket; }

private:
    std::string dir, socket;
    StartedProgram starter;
};

// A program that waits on a table another session holds locked, while the
// server stops.
struct StoppedServerCase {
    std::string name;
    std::string program;
    std::vector<std::string> args;
    std::string lockedDatabase, lockedTable;
};

std::ostream& operator<<(std::ostream& out, const StoppedServerCase& c)
{
    return out << c.name;
}

class ServerStops : public InTempDir<testing::TestWithParam<StoppedServerCase>> {
protected:
    static void SetUpTestSuite()
    {
        resetDatabases();
        sql("vesk_data", station);
        fillRun();
    }
};

TEST_P(ServerStops, WhileAProgramWaits)
{
    const StoppedServerCase& c = GetParam();
    SecondServer server;
    server.start();
    if (HasFatalFailure())
        return;
    SqlRunner onSecond = [&](const std::string& db, const std::string& statements) {
        return server.run(db, statements);
    };
    std::string state = databaseState(onSecond);
    std::vector<std::string> targets = targetsOf(c.args, dir);
    for (const std::string& target : targets)
        writeFile(target, "earlier\n");
    std::string files = filesIn(dir);

    TableLock lock(c.lockedDatabase, c.lockedTable, server.socketPath());
    ASSERT_TRUE(lock.held());

    std::string harnessPort = std::getenv("MYSQL_TCP_PORT");
    setenv("MYSQL_TCP_PORT", std::to_string(server.port).c_str(), 1);
    StartedProgram program = startProgram(c.program, expandAll(c.args, dir));
    setenv("MYSQL_TCP_PORT", harnessPort.c_str(), 1);

    bool waits = waitsForTableLock(program, "%", server.socketPath());
    server.stop();
    Outcome outcome = finishProgram(program);
    lock.awaitEnd();
    ASSERT_TRUE(waits) << outcome.out << outcome.err;

    std::string said = outcome.out + outcome.err;
    EXPECT_EQ(outcome.signal, 0) << said;
    EXPECT_EQ(outcome.status, 1) << said;
    EXPECT_EQ(said.rfind("Failure to execute: \n\t", 0), 0u) << said;
    EXPECT_EQ(filesIn(dir), files);
    for (const std::string& target : targets)
        EXPECT_EQ(readFile(target), "earlier\n") << target;

    server.start();
    EXPECT_TRUE(databaseState(onSecond) == state) << "the databases changed";
}

std::vector<StoppedServerCase> stoppedServerCases()
{
    return {
        {"halvane", "halvane", halvaneArgs("1"), "vesk_data", "runs"},
        {"kelvory", "kelvory", kelvoryArgs("1"), "vesk_output", "fleen1"},
        {"tressik", "tressik", tressikArgs("fleen1"), "vesk_output", "fleen1"},
        {"pordin", "pordin", pordinArgs("10", "20", "fleen1"), "vesk_output", "fleen1"},
    };
}

INSTANTIATE_TEST_SUITE_P(Programs, ServerStops, testing::ValuesIn(stoppedServerCases()),
                         [](const testing::TestParamInfo<StoppedServerCase>& info) {
                             return info.param.name;
                         });

}  // namespace
}  // namespace badinput
