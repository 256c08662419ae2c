// What the programs take from their command lines: where they connect, and
// for the graph programs which results table they read. A setting the
// command line does not give has its default.
#ifndef SETTINGS_H
#define SETTINGS_H

#include <string>
#include <vector>

extern const char* const defaultHost;
extern const char* const defaultUser;
extern const char* const defaultPassword;  // a build setting, not held in source
extern const char* const defaultDatabase;
extern const char* const defaultOutputDatabase;
extern const char* const defaultTable;     // the results table the graph programs read

struct ConnectionSettings {
    std::string host = defaultHost;
    std::string user = defaultUser;
    std::string pass = defaultPassword;
    std::string table = defaultTable;              // the graph programs only
    std::string db = defaultDatabase;              // the planning database
    std::string outputdb = defaultOutputDatabase;  // the output database
};

// One word of a command line's settings; the fields of ConnectionSettings
// in their order.
enum class Setting { Host, User, Password, Table, Database, OutputDatabase };

// host, user, password, planning database, output database: the settings
// of the programs that read no table by name.
extern const std::vector<Setting> connectionSettings;

// The settings named in order, one word each from argv[first] on, when the
// command line ends right after them (argc is first plus their number);
// for any other count every default, whatever the words say.
ConnectionSettings readSettings(int argc, char** argv, int first,
                                const std::vector<Setting>& order = connectionSettings);

// The argc of a command line that gives every setting of order, one word
// each from argv[first] on.
int commandLineLength(int first, const std::vector<Setting>& order = connectionSettings);

// "Usage: ", the program as it was started (program when the command line
// names none), a space and arguments.
std::string usageText(int argc, char** argv, const std::string& program,
                      const std::string& arguments);

#endif
