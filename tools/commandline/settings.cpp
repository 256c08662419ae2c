#include "settings.h"

#include <iterator>

const char* const defaultHost = "127.0.0.1";
const char* const defaultUser = "root";
const char* const defaultDatabase = "vesk_data";
const char* const defaultOutputDatabase = "vesk_output";
const char* const defaultTable = "fleen";

const std::vector<Setting> connectionSettings = {Setting::Host, Setting::User, Setting::Password,
                                                 Setting::Database, Setting::OutputDatabase};

namespace {

// The field of each Setting, in the order of its enumerators.
std::string ConnectionSettings::*const fields[] = {
    &ConnectionSettings::host,  &ConnectionSettings::user, &ConnectionSettings::pass,
    &ConnectionSettings::table, &ConnectionSettings::db,   &ConnectionSettings::outputdb};
static_assert(std::size(fields) == static_cast<std::size_t>(Setting::OutputDatabase) + 1,
              "one field for each Setting");

}  // namespace

ConnectionSettings readSettings(int argc, char** argv, int first, const std::vector<Setting>& order)
{
    ConnectionSettings settings;
    if (first < 0 || argc != commandLineLength(first, order))
        return settings;
    for (std::size_t n = 0; n < order.size(); ++n)
        settings.*fields[static_cast<int>(order[n])] = argv[first + n];
    return settings;
}

int commandLineLength(int first, const std::vector<Setting>& order)
{
    return first + static_cast<int>(order.size());
}

std::string usageText(int argc, char** argv, const std::string& program,
                      const std::string& arguments)
{
    return "Usage: " + std::string(argc > 0 && argv[0] ? argv[0] : program) + " " + arguments;
}
