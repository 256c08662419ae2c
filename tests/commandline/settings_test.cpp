/*
 * Checks how connection settings are read from a command line and how the usage text is built. A
 * case goes through CommandLine, which turns words into an argc and argv pair, then through
 * readSettings, and fieldsOf flattens the result so that the six fields compare as one vector. The
 * order inside fieldsOf, defaults and the expected lists must therefore stay the same.
 */
#include "settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct CommandLine {
    // argv points into these strings, so they must outlive it and must not be resized. A copied
    // CommandLine would carry pointers to the strings of the one it was copied from.
    std::vector<std::string> words;
    std::vector<char*> argv;
    explicit CommandLine(std::vector<std::string> w) : words(std::move(w))
    {
        for (std::string& word : words)
            argv.push_back(&word[0]);
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(words.size()); }
};

std::vector<std::string> fieldsOf(const ConnectionSettings& s)
{
    return {s.host, s.user, s.pass, s.table, s.db, s.outputdb};
}

const std::vector<std::string> defaults = {defaultHost,  defaultUser,     defaultPassword,
                                           defaultTable, defaultDatabase, defaultOutputDatabase};

}  // namespace

TEST(Settings, TheDefaults)
{
    // Literals are repeated here, since a comparison with the constants themselves would pass
    // whatever their values; the password alone is compared by its constant.
    EXPECT_EQ(fieldsOf(ConnectionSettings()),
              (std::vector<std::string>{"127.0.0.1", "root", defaultPassword, "fleen",
                                        "vesk_data", "vesk_output"}));
}

// Each program's ladder: every setting from the command line when it ends
// right after them, every default for any other count.
TEST(Settings, AllFromTheCommandLineOrAllDefaults)
{
    const std::vector<Setting> graph = {Setting::Host,     Setting::User,
                                        Setting::Password, Setting::Table,
                                        Setting::Database, Setting::OutputDatabase};
    const std::vector<Setting> runtimeGraph = {Setting::Host, Setting::User, Setting::Password,
                                               Setting::Table, Setting::OutputDatabase};
    struct Case {
        std::vector<std::string> words;
        // Index of the argument where the settings begin; with first 2 and five settings, argc
        // must be exactly 7.
        int first;
        std::vector<Setting> order;
        std::vector<std::string> expected;
    } cases[] = {
        {{"halvane", "1", "h", "u", "p", "d", "o"}, 2, connectionSettings,
         {"h", "u", "p", defaultTable, "d", "o"}},
        {{"halvane", "1", "h", "u", "p", "d"}, 2, connectionSettings, defaults},
        {{"halvane", "1", "h", "u", "p", "d", "o", "x"}, 2, connectionSettings, defaults},
        {{"halvane", "1"}, 2, connectionSettings, defaults},
        {{"kelvory", "1", "f", "c", "h", "u", "p", "d", "o"}, 4, connectionSettings,
         {"h", "u", "p", defaultTable, "d", "o"}},
        {{"kelvory", "1"}, 4, connectionSettings, defaults},
        {{"tressik", "f", "h", "u", "p", "t", "d", "o"}, 2, graph, {"h", "u", "p", "t", "d", "o"}},
        {{"tressik", "f"}, 2, graph, defaults},
        {{"pordin", "f", "10", "20", "h", "u", "p", "t", "o"}, 4, runtimeGraph,
         {"h", "u", "p", "t", defaultDatabase, "o"}},
        {{"pordin", "f", "10", "20", "h", "u", "p", "t"}, 4, runtimeGraph, defaults},
    };
    for (const Case& c : cases) {
        CommandLine line(c.words);
        EXPECT_EQ(fieldsOf(readSettings(line.argc(), line.argv.data(), c.first, c.order)),
                  c.expected)
            << c.words.size() << " words of " << c.words[0];
    }
}

TEST(Settings, UsageNamesTheProgramAsStarted)
{
    CommandLine line({"./bin/halvane"});
    EXPECT_EQ(usageText(line.argc(), line.argv.data(), "halvane", "<idx>"),
              "Usage: ./bin/halvane <idx>");
    // With an argc of 0 there is no program name to print, so the given fallback name is used.
    char* none[] = {nullptr};
    EXPECT_EQ(usageText(0, none, "halvane", "<idx>"), "Usage: halvane <idx>");
}
