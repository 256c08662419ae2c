// The readers' command lines with every setting given: the test server on
// 127.0.0.1 as the user (root unless named) with the password, and the two
// databases.
#ifndef TEST_ARGUMENTS_H
#define TEST_ARGUMENTS_H

#include <string>
#include <vector>

#include "server.h"

std::vector<std::string> kelvoryArgs(const std::string& run, const std::string& report,
                                     const std::string& combos,
                                     const std::string& password = testPassword(),
                                    const std::string& user = "root");

std::vector<std::string> tressikArgs(const std::string& file, const std::string& table,
                                     const std::string& password = testPassword(),
                                    const std::string& user = "root");

std::vector<std::string> pordinArgs(const std::string& file, const std::string& ticks,
                                    const std::string& order, const std::string& table,
                                    const std::string& password = testPassword(),
                                    const std::string& user = "root");

#endif
