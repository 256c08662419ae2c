/*
 * Turns positional command-line arguments into connection settings. The caller's order list says
 * which setting each argument fills, so programs with different argument orders share one reader.
 */
#include "settings.h"

const char* const defaultHost = "127.0.0.1";
const char* const defaultUser = "root";
const char* const defaultPassword = SUITE_DEFAULT_PASSWORD;
const char* const defaultDatabase = "vesk_data";
const char* const defaultOutputDatabase = "vesk_output";
const char* const defaultTable = "fleen";

const std::vector<Setting> connectionSettings = {Setting::Host, Setting::User, Setting::Password,
                                                 Setting::Database, Setting::OutputDatabase};

namespace {

std::string& settingIn(ConnectionSettings& settings, Setting setting)
{
    switch (setting) {
    case Setting::Host:
        return settings.host;
    case Setting::User:
        return settings.user;
    case Setting::Password:
        return settings.pass;
    case Setting::Table:
        return settings.table;
    case Setting::Database:
        return settings.db;
    case Setting::OutputDatabase:
        return settings.outputdb;
    }
    return settings.outputdb;  // every setting is named above
}

}  // namespace

// All or nothing: unless exactly order.size() arguments follow from first, the settings come back
// as constructed. With first 2 and six settings, argc must be 8.
ConnectionSettings readSettings(int argc, char** argv, int first, const std::vector<Setting>& order)
{
    ConnectionSettings settings;
    // The sign is tested before the cast, which would turn a negative difference into a huge
    // count.
    if (first < 0 || argc < first || static_cast<std::size_t>(argc - first) != order.size())
        return settings;
    for (std::size_t n = 0; n < order.size(); ++n)
        settingIn(settings, order[n]) = argv[first + n];
    return settings;
}

std::string usageText(int argc, char** argv, const std::string& program,
                      const std::string& arguments)
{
    // argv[0] may be absent, in which case the given program name is used.
    return "Usage: " + std::string(argc > 0 && argv[0] ? argv[0] : program) + " " + arguments;
}
