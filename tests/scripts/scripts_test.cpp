// The suite's scripts: check refuses what it does not know; the throwaway
// server of with-mariadb takes any password, ends as a signal says, runs
// from paths with spaces and clears what killed runs left behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support.h"

namespace {

std::string withMariadb()
{
    return sourceDir() + "/tests/with-mariadb";
}

std::string schema()
{
    return sourceDir() + "/schema/planning.sql";
}

// A command for with-mariadb: prints the password it was given, then logs
// in with it over TCP and prints what the server answers.
const std::vector<std::string> logIn = {
    "/bin/bash", "-c",
    "printf '%s\\n' \"$SUITE_DB_PASSWORD\"; mariadb --no-defaults -h127.0.0.1 -uroot "
    "--password=\"$SUITE_DB_PASSWORD\" --batch --skip-column-names -e 'SELECT CURRENT_USER()'"};

std::vector<std::string> joined(std::vector<std::string> front, const std::vector<std::string>& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// Passwords that would end an SQL string or a shell word pasted in as they
// are; the server must take each, given directly or read from a build's
// cache.
TEST(WithMariadb, GivesRootAnyPassword)
{
    const std::string passwords[] = {"it's", "a\\'b\"c`d $HOME; -- (e)", ""};
    for (const std::string& password : passwords) {
        Outcome given = runProgram(withMariadb(), joined({SUITE_DB_TEMPLATE_DIR, password, schema(),
                                                          "--"}, logIn));
        EXPECT_EQ(given.status, 0) << password << "\n" << given.out << given.err;
        EXPECT_EQ(given.out, password + "\nroot@127.0.0.1\n") << password;
    }

    // A build folder: the password of its cache, its template beside it.
    std::string build = makeTempDir();
    writeFile(build + "/CMakeCache.txt", "SUITE_SANITIZE:BOOL=OFF\n"
                                         "SUITE_DEFAULT_PASSWORD:STRING=" + passwords[1] + "\n");
    std::string templateDir = SUITE_DB_TEMPLATE_DIR;
    ASSERT_EQ(symlink(templateDir.substr(0, templateDir.rfind('/')).c_str(),
                      (build + "/db-template").c_str()),
              0);
    Outcome fromCache = runProgram(withMariadb(), joined({"--build", build, "--"}, logIn));
    EXPECT_EQ(fromCache.status, 0) << fromCache.out << fromCache.err;
    EXPECT_EQ(fromCache.out, passwords[1] + "\nroot@127.0.0.1\n");
    removeTree(build);

    Outcome noBuild = runProgram(withMariadb(), joined({"--build", "/nonexistent", "--"}, logIn));
    EXPECT_EQ(noBuild.status, 1);
    EXPECT_EQ(noBuild.err, "with-mariadb: no /nonexistent/CMakeCache.txt; configure the build first\n");
}

// TMPDIR set for the scripts the test starts, and put back afterwards.
class TempDirForScripts {
public:
    explicit TempDirForScripts(const std::string& dir)
        : previous(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "")
    {
        setenv("TMPDIR", dir.c_str(), 1);
    }
    ~TempDirForScripts()
    {
        if (previous.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", previous.c_str(), 1);
    }

private:
    std::string previous;
};

// Starts with-mariadb through launcher (env, or setsid for a session of its
// own) on a command that writes its pid to pidFile and sleeps; returns once
// the file is there or with-mariadb has ended.
StartedProgram startSleepingRun(const std::string& launcher, const std::string& pidFile)
{
    StartedProgram started = startProgram(
        launcher, {withMariadb(), SUITE_DB_TEMPLATE_DIR, "pw", schema(), "--", "/bin/bash", "-c",
                   "echo $$ >" + pidFile + ".new; mv " + pidFile + ".new " + pidFile +
                       "; exec sleep 60"});
    for (int wait = 0; wait < 600 && !fileExists(pidFile) && !hasEnded(started); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return started;
}

// A signal ends with-mariadb with 128 and the signal's number, once its
// command has ended, and leaves no server and no folder behind.
TEST(WithMariadb, EndsWithTheSignalsStatusAndLeavesNothing)
{
    const struct {
        int signal, status;
    } cases[] = {{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 129}};
    for (const auto& c : cases) {
        std::string tmp = makeTempDir();
        TempDirForScripts scriptsTmp(tmp);
        StartedProgram started = startSleepingRun("/usr/bin/env", tmp + "/command.pid");
        ASSERT_TRUE(fileExists(tmp + "/command.pid")) << finishProgram(started).err;

        kill(started.pid, c.signal);
        kill(std::atoi(readFile(tmp + "/command.pid").c_str()), SIGKILL);
        Outcome ended = finishProgram(started);
        EXPECT_EQ(ended.status, c.status) << c.signal << ": " << ended.err;
        EXPECT_EQ(ended.signal, 0) << c.signal;
        EXPECT_EQ(filesIn(tmp), "command.pid\n") << c.signal;
        removeTree(tmp);
    }
}

// A clone and a temporary folder in paths with spaces: the scripts prepare
// the server's data template inside the clone's build, start the server in
// the temporary folder and let the command log in, as root and as an
// ordinary user.
TEST(WithMariadb, RunsFromAPathWithSpaces)
{
    const bool root = geteuid() == 0;
    struct Case {
        std::string who;
        std::vector<std::string> runAs;
    };
    std::vector<Case> cases = {{root ? "root" : "this user", {}}};
    if (root)
        cases.push_back({"nobody", {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
                                    "--clear-groups"}});
    for (const Case& c : cases) {
        std::string tmp = makeTempDir();
        std::string clone = tmp + "/a b/c", build = clone + "/build", temp = tmp + "/t mp";
        for (const std::string& dir : {clone + "/tests", clone + "/schema", build, temp,
                                       tmp + "/home"})
            ASSERT_EQ(runProgram("/bin/mkdir", {"-p", dir}).status, 0);
        for (const char* file : {"tests/with-mariadb", "tests/start-mariadb", "schema/planning.sql"})
            ASSERT_EQ(runProgram("/bin/cp", {sourceDir() + "/" + file, clone + "/" + file}).status,
                      0);
        writeFile(build + "/CMakeCache.txt", "SUITE_DEFAULT_PASSWORD:STRING=pw\n");
        if (!c.runAs.empty()) {
            ASSERT_EQ(runProgram("/bin/chown", {"-R", "65534:65534", tmp}).status, 0);
        }

        std::vector<std::string> command =
            joined(joined(c.runAs, {"/usr/bin/env", "HOME=" + tmp + "/home", "TMPDIR=" + temp,
                                    clone + "/tests/with-mariadb", "--build", build, "--"}),
                   logIn);
        Outcome outcome = runProgram(command[0], {command.begin() + 1, command.end()});
        EXPECT_EQ(outcome.status, 0) << c.who << "\n" << outcome.out << outcome.err;
        EXPECT_EQ(outcome.out, "pw\nroot@127.0.0.1\n") << c.who;
        EXPECT_EQ(filesIn(temp), "") << c.who;
        removeTree(tmp);
    }
    if (!root)
        GTEST_SKIP() << "not root: tried as this user only, not as root and as another user";
}

// Too few arguments are refused with the usage line, before a server starts.
TEST(WithMariadb, RefusesTooFewArgumentsWithItsUsage)
{
    const std::string withUsage = "Usage: with-mariadb {TEMPLATE_DIR PASSWORD SCHEMA_SQL | "
                                  "--build BUILD_DIR} -- COMMAND [ARG...]\n";
    const std::string startUsage = "Usage: start-mariadb TEMPLATE_DIR DIR [SERVER_OPTION...]\n";
    const std::string startMariadb = sourceDir() + "/tests/start-mariadb";
    const struct {
        std::string script;
        std::vector<std::string> args;
        std::string usage;
    } cases[] = {
        {withMariadb(), {}, withUsage},
        {withMariadb(), {SUITE_DB_TEMPLATE_DIR, "pw"}, withUsage},
        {withMariadb(), {SUITE_DB_TEMPLATE_DIR, "pw", schema()}, withUsage},
        {withMariadb(), {SUITE_DB_TEMPLATE_DIR, "pw", schema(), "--"}, withUsage},
        {withMariadb(), {"--build"}, withUsage},
        {withMariadb(), {"--build", binDir() + "/..", "--"}, withUsage},
        {startMariadb, {}, startUsage},
        {startMariadb, {SUITE_DB_TEMPLATE_DIR}, startUsage},
    };
    for (const auto& c : cases) {
        std::string tmp = makeTempDir();
        TempDirForScripts scriptsTmp(tmp);
        Outcome outcome = runProgram(c.script, c.args);
        std::string what = c.script.substr(c.script.rfind('/') + 1) + " with " +
                           std::to_string(c.args.size()) + " arguments";
        EXPECT_EQ(outcome.status, 1) << what;
        EXPECT_EQ(outcome.out, "") << what;
        EXPECT_EQ(outcome.err, c.usage) << what;
        EXPECT_EQ(filesIn(tmp), "") << what;
        removeTree(tmp);
    }
}

// A run killed with its whole process tree (as a test that times out is)
// cannot clear its server's folder; the next start clears it, and nothing
// that may still be in use: a run side by side, a folder without the
// record of a server, a record moved from where its server lay.
TEST(WithMariadb, NextStartClearsTheFolderOfAKilledRunOnly)
{
    std::string tmp = makeTempDir();
    TempDirForScripts scriptsTmp(tmp);
    auto serverFolders = [&] {
        std::vector<std::string> folders;
        for (const std::string& name : entriesOf(tmp))
            if (name.rfind("suite-db.", 0) == 0)
                folders.push_back(name);
        return folders;
    };

    StartedProgram live = startSleepingRun("/usr/bin/env", tmp + "/live.pid");
    ASSERT_TRUE(fileExists(tmp + "/live.pid")) << finishProgram(live).err;
    std::vector<std::string> liveFolders = serverFolders();
    ASSERT_EQ(liveFolders.size(), 1u);

    // A session of its own, so that one signal ends the run's whole tree.
    StartedProgram killed = startSleepingRun("/usr/bin/setsid", tmp + "/killed.pid");
    ASSERT_TRUE(fileExists(tmp + "/killed.pid")) << finishProgram(killed).err;
    kill(-killed.pid, SIGKILL);
    finishProgram(killed);
    std::vector<std::string> both = serverFolders();
    ASSERT_EQ(both.size(), 2u);
    std::string dead = both[0] == liveFolders[0] ? both[1] : both[0];

    // Its processes' numbers taken again by a process that runs (pid 1)
    // do not keep the folder: the start times differ.
    std::string record = readFile(tmp + "/" + dead + "/started-by");
    ASSERT_EQ(runProgram("/usr/bin/perl", {"-pi", "-e", "s/^process \\d+ /process 1 /",
                                           tmp + "/" + dead + "/started-by"}).status, 0);
    ASSERT_NE(readFile(tmp + "/" + dead + "/started-by"), record);
    ASSERT_EQ(runProgram("/bin/mkdir", {"-p", tmp + "/suite-db.moved", tmp + "/suite-db.other/data"})
                  .status, 0);
    writeFile(tmp + "/suite-db.moved/started-by", record);

    Outcome next = runProgram(withMariadb(), {SUITE_DB_TEMPLATE_DIR, "pw", schema(), "--", "true"});
    EXPECT_EQ(next.status, 0) << next.out << next.err;
    std::vector<std::string> kept = {liveFolders[0], "suite-db.moved", "suite-db.other"};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(serverFolders(), kept);
    EXPECT_TRUE(fileExists(tmp + "/" + liveFolders[0] + "/port"));

    kill(live.pid, SIGTERM);
    kill(std::atoi(readFile(tmp + "/live.pid").c_str()), SIGKILL);
    EXPECT_EQ(finishProgram(live).status, 143);
    removeTree(tmp);
}

// A misspelt option is refused before anything is installed or built.
TEST(Check, RefusesAnUnknownArgumentWithItsUsage)
{
    const std::vector<std::string> wrong[] = {{"--sanitise"}, {"--sanitize", "--sanitize"}, {""}};
    for (const std::vector<std::string>& args : wrong) {
        Outcome outcome = runProgram("/bin/bash", joined({sourceDir() + "/check"}, args));
        EXPECT_EQ(outcome.status, 1) << args[0];
        EXPECT_EQ(outcome.out, "") << args[0];
        EXPECT_EQ(outcome.err, "Usage: bash check [--sanitize]\n") << args[0];
    }
}

}  // namespace
