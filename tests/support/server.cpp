/*
 * Drives a MariaDB server through its command-line client. sqlAt() hands statements to the client
 * on standard input, and sql() does so on the socket the environment names. resetDatabases() has
 * to come before loadSampleStation(), as it drops both databases and would take the loaded rows
 * with it. The waiting functions read the server's process list to tell when a session has reached
 * a given state, and TableLock holds a table from a client session of its own to make others wait.
 */
#include "server.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "files.h"

std::string testSocket()
{
    const char* socket = std::getenv("SUITE_DB_SOCKET");
    if (!socket) {
        ADD_FAILURE() << "no test server: run the test through with-mariadb";
        return "";
    }
    return socket;
}

std::string testPassword()
{
    const char* password = std::getenv("SUITE_DB_PASSWORD");
    return password ? password : "";
}

std::vector<std::string> rootOverSocket(const std::string& socket)
{
    // The client accepts --no-defaults only as its first argument, so callers add theirs after
    // these.
    return {"--no-defaults", "--socket=" + socket, "-uroot"};
}

std::string sqlAt(const std::string& socket, const std::string& database,
                  const std::string& statements)
{
    if (socket.empty())
        return "";
    std::vector<std::string> args = rootOverSocket(socket);
    // These options reduce the output to bare rows, so a count of none reads exactly "0\n", the
    // text the process list checks compare with.
    args.insert(args.end(), {"--batch", "--skip-column-names", "--raw", database});
    Outcome outcome = runProgram("/usr/bin/mariadb", args, statements);
    if (outcome.status != 0)
        ADD_FAILURE() << "SQL failed: " << outcome.err << "\nin:\n" << statements;
    return outcome.out;
}

std::string sql(const std::string& database, const std::string& statements)
{
    return sqlAt(testSocket(), database, statements);
}

std::string sqlLiteral(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        // Escapes for a string literal only: it's becomes 'it\'s', while % and _ pass unchanged,
        // so a LIKE pattern keeps its wildcards.
        if (c == '\\' || c == '\'')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

std::string sqlIdentifier(const std::string& name)
{
    std::string quoted = "`";
    for (char c : name) {
        if (c == '`')
            quoted += '`';
        quoted += c;
    }
    return quoted + "`";
}

void resetDatabases()
{
    sql("mysql",
        "DROP DATABASE IF EXISTS vesk_data; DROP DATABASE IF EXISTS vesk_output;"
        "CREATE DATABASE vesk_data; CREATE DATABASE vesk_output;");
    sql("vesk_data", readFile(sourceDir() + "/schema/planning.sql"));
}

std::string userWhoMay(const std::string& user, const std::string& outputRights)
{
    // Only builds the statements; the caller has to run them. CREATE OR REPLACE drops an existing
    // user with its rights, so rights from an earlier call do not linger.
    return "CREATE OR REPLACE USER " + user + "@'%' IDENTIFIED BY 'pw';"
           "GRANT SELECT ON vesk_data.* TO " + user + "@'%';"
           "GRANT " + outputRights + " ON vesk_output.* TO " + user + "@'%';";
}

void loadSampleStation(const std::string& changes)
{
    sql("vesk_data", readFile(sourceDir() + "/examples/station.sql") + changes);
}

void fillRun(const std::vector<std::string>& args)
{
    for (const char* program : {"halvane", "evaluator-standin"}) {
        Outcome outcome = runProgram(program, args);
        // A failed assertion leaves only fillRun(): the second program is not run after the first
        // fails, but the calling test goes on unless it checks for the failure.
        ASSERT_EQ(outcome.status, 0) << program << ": " << outcome.out << outcome.err;
    }
}

bool serverReaches(const std::string& state, const std::string& socket)
{
    return eventually([&] {
        return sqlAt(socket, "information_schema",
                     "SELECT COUNT(*) FROM processlist WHERE state = " + sqlLiteral(state)) !=
               "0\n";
    });
}

bool waitsForTableLock(const StartedProgram& program, const std::string& pattern,
                       const std::string& socket)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (std::chrono::steady_clock::now() < deadline) {
        if (sqlAt(socket, "information_schema",
                  "SELECT COUNT(*) FROM processlist"
                  " WHERE state = 'Waiting for table metadata lock' AND info LIKE " +
                      sqlLiteral(pattern)) != "0\n")
            return true;
        // A program that has ended can no longer come to wait, so there is no need to sit out the
        // 120 seconds.
        if (hasEnded(program))
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TableLock::TableLock(const std::string& database, const std::string& table,
                     const std::string& socket)
    : socket(socket)
{
    std::vector<std::string> args = rootOverSocket(socket);
    args.push_back(database);
    // The constructor does not wait for the lock, so a test calls held() before relying on it. The
    // sleep keeps the session open for up to 600 seconds, as table locks end with their session;
    // it starts only once LOCK TABLES has returned, which is why held() looks for the sleep.
    client = startProgram("/usr/bin/mariadb", args,
                          "LOCK TABLES " + sqlIdentifier(table) + " WRITE; SELECT SLEEP(600);\n");
}

TableLock::~TableLock()
{
    release();
}

bool TableLock::held() const
{
    return serverReaches("User sleep", socket);
}

void TableLock::release()
{
    if (ended)
        return;
    std::string id = sqlAt(socket, "information_schema",
                           "SELECT id FROM processlist WHERE state = 'User sleep'");
    // KILL ends the server session and with it the lock; the client loses its connection and
    // exits, which awaitEnd() waits for.
    if (!id.empty())
        sqlAt(socket, "mysql", "KILL " + id);
    else
        kill(client.pid, SIGKILL);  // it never came to hold the lock
    awaitEnd();
}

void TableLock::awaitEnd()
{
    if (ended)
        return;
    // Makes later calls, such as release() from the destructor, return at once, so the client is
    // collected just once.
    ended = true;
    finishProgram(client);
}
