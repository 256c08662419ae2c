/*
 * Puts the readers' arguments into the order each program takes them by position, with the host
 * and the database names fixed here so that callers pass only what varies.
 */
#include "arguments.h"

std::vector<std::string> kelvoryArgs(const std::string& run, const std::string& report,
                                     const std::string& combos, const std::string& password,
                                     const std::string& user)
{
    return {run, report, combos, "127.0.0.1", user, password, "vesk_data", "vesk_output"};
}

std::vector<std::string> tressikArgs(const std::string& file, const std::string& table,
                                     const std::string& password, const std::string& user)
{
    // The table goes between the password and the databases; kelvory is given none.
    return {file, "127.0.0.1", user, password, table, "vesk_data", "vesk_output"};
}

std::vector<std::string> pordinArgs(const std::string& file, const std::string& ticks,
                                    const std::string& order, const std::string& table,
                                    const std::string& password, const std::string& user)
{
    // Only the output database follows the table.
    return {file, ticks, order, "127.0.0.1", user, password, table, "vesk_output"};
}
