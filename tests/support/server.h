// The test server and its fixtures: statements as root, the databases
// reset, users with given rights, a table held locked while a program
// waits for it, the sample station and a run filled by the pipeline.
#ifndef TEST_SERVER_H
#define TEST_SERVER_H

#include <string>
#include <vector>

#include "processes.h"

// The socket of the server the harness started (with-mariadb); without
// one the calling test fails.
std::string testSocket();

// The password of root@127.0.0.1 on the test server.
std::string testPassword();

// The options that reach a server as root over its socket, for the
// server's own client programs.
std::vector<std::string> rootOverSocket(const std::string& socket);

// Runs SQL statements through the server's own client, as root over the
// test server's socket (or the given one); a failure fails the calling test
// with the client's message. Returns what the client printed
// (tab-separated, no headers).
std::string sql(const std::string& database, const std::string& statements);
std::string sqlAt(const std::string& socket, const std::string& database,
                  const std::string& statements);

// A text as an SQL string literal, and a name as a quoted identifier.
std::string sqlLiteral(const std::string& text);
std::string sqlIdentifier(const std::string& name);

// Drops and recreates the two databases, loading the planning tables.
void resetDatabases();

// The statements that make a user (password "pw") who may read the
// planning database and do what is given in the output database.
std::string userWhoMay(const std::string& user, const std::string& outputRights);

// Loads the sample station into the planning database, then the changes.
void loadSampleStation(const std::string& changes = "");

// Fills a run's results table with halvane and the stand-in evaluator,
// both given the arguments; a run that fails fails the calling test.
void fillRun(const std::vector<std::string>& args = {"1"});

// True once a thread of the server is in the given state (within 30 s).
bool serverReaches(const std::string& state, const std::string& socket = testSocket());

// True once a statement like pattern (SQL LIKE) waits for a table lock on
// the server; false when the program ends first or two minutes pass.
bool waitsForTableLock(const StartedProgram& program, const std::string& pattern = "%",
                       const std::string& socket = testSocket());

// Another session holds a table locked for writing for the object's life,
// so that a program that reads the table waits on the server.
class TableLock {
public:
    TableLock(const std::string& database, const std::string& table,
              const std::string& socket = testSocket());
    ~TableLock();
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

    // True once the lock is held.
    bool held() const;
    // Ends the session that holds the lock.
    void release();
    // Waits for the session to end by itself, as it does when its server
    // stops.
    void awaitEnd();

private:
    std::string socket;
    StartedProgram client;
    bool ended = false;
};

#endif
