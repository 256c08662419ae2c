// The suite's scripts: check refuses what it does not know, and the
// throwaway server of with-mariadb takes any password and ends as a signal
// says.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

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

// A signal ends with-mariadb with 128 and the signal's number, once its
// command has ended, and leaves no server and no folder behind.
TEST(WithMariadb, EndsWithTheSignalsStatusAndLeavesNothing)
{
    const struct {
        int signal, status;
    } cases[] = {{SIGTERM, 143}, {SIGINT, 130}, {SIGHUP, 129}};
    std::string previous = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    for (const auto& c : cases) {
        std::string tmp = makeTempDir();
        setenv("TMPDIR", tmp.c_str(), 1);
        StartedProgram started = startProgram(
            withMariadb(), {SUITE_DB_TEMPLATE_DIR, "pw", schema(), "--", "/bin/bash", "-c",
                            "echo $$ >" + tmp + "/command.pid.new; mv " + tmp +
                                "/command.pid.new " + tmp + "/command.pid; exec sleep 60"});
        for (int wait = 0; wait < 600 && !fileExists(tmp + "/command.pid") && !hasEnded(started);
             ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(fileExists(tmp + "/command.pid")) << finishProgram(started).err;

        kill(started.pid, c.signal);
        kill(std::atoi(readFile(tmp + "/command.pid").c_str()), SIGKILL);
        Outcome ended = finishProgram(started);
        EXPECT_EQ(ended.status, c.status) << c.signal << ": " << ended.err;
        EXPECT_EQ(ended.signal, 0) << c.signal;
        EXPECT_EQ(filesIn(tmp), "command.pid\n") << c.signal;
        removeTree(tmp);
    }
    if (previous.empty())
        unsetenv("TMPDIR");
    else
        setenv("TMPDIR", previous.c_str(), 1);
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
