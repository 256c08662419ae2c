// The rows of the bad-input table and what they are made of: the station
// every row starts from, the command lines with their placeholders, the
// rows' builders and the SQL pieces several programs' rows share. Each
// program's rows stand in bad_input_<program>.cpp; bad_input_test.cpp runs
// them all, server_stops_test.cpp stops a server under the programs.
#ifndef SUITE_BAD_INPUT_H
#define SUITE_BAD_INPUT_H

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support.h"

namespace badinput {

// Text that tries to break out of an SQL literal or identifier, a statement,
// a PostScript string and a line.
extern const std::string nasty;
// The part of it that a text rendering shows on one line, where the
// document's font shows the two quotation marks as curly ones.
extern const std::string nastyShown;

bool contains(const std::string& text, const std::string& part);

// Six racks in two modules; rack 0 provides SAMS and flies always, rack 3
// needs SAMS, rack 5 (status 3) comes only with rack 4 through "pair".
extern const char* const station;

extern const std::vector<std::string> planningTables;
extern const std::vector<std::string> outputTables;

// Statements that make the database to anew, holding copies of the tables
// of from.
std::string copyTables(const std::string& from, const std::string& to,
                       const std::vector<std::string>& tables);

using SqlRunner = std::function<std::string(const std::string&, const std::string&)>;

// Every table of both databases with its columns and an extended checksum
// of its rows.
std::string databaseState(const SqlRunner& run);
std::string mainServerState();

// An argument with "@dir" replaced by the row's folder, or "@pw" by the
// password.
std::string expand(std::string arg, const std::string& dir);
std::vector<std::string> expandAll(const std::vector<std::string>& args, const std::string& dir);

// The output files a command line names.
std::vector<std::string> targetsOf(const std::vector<std::string>& args, const std::string& dir);

enum class Kind { MustFail, MustSucceed };

struct Row {
    std::string name;
    Kind kind;
    std::string program;
    std::vector<std::string> args;   // "@dir" starts a path in the row's folder, "@pw" the password
    std::string planning;            // SQL on the planning database after the station
    bool pipeline = false;           // the results table drawn and evaluated anew after it
    std::string output;              // SQL on the output database after that
    std::string message;             // must fail: what the message says
    std::function<void(const std::string& dir)> check;  // must succeed: what else holds
};

std::ostream& operator<<(std::ostream& out, const Row& row);

// The command lines, with every setting given and the files in the row's folder.
std::vector<std::string> halvaneArgs(const std::string& run);
std::vector<std::string> kelvoryArgs(const std::string& run,
                                     const std::string& report = "@dir/report.ps",
                                     const std::string& combos = "@dir/combos.txt",
                                     const std::string& pass = "@pw");
std::vector<std::string> tressikArgs(const std::string& table,
                                     const std::string& file = "@dir/resources.ps",
                                     const std::string& pass = "@pw");
std::vector<std::string> pordinArgs(const std::string& ticks, const std::string& order,
                                    const std::string& table,
                                    const std::string& file = "@dir/runtime.ps",
                                    const std::string& pass = "@pw");

Row fails(const std::string& name, const std::string& program, std::vector<std::string> args,
          const std::string& message, const std::string& planning = "",
          const std::string& output = "");
Row succeeds(const std::string& name, const std::string& program, std::vector<std::string> args,
             const std::string& planning = "", const std::string& output = "",
             std::function<void(const std::string&)> check = nullptr);
Row afterPipeline(Row row);

// The rows of a table of the output database (those where the condition
// holds), as the client prints the number.
std::string count(const std::string& table, const std::string& where = "");

extern const std::string accessDenied;

// Planning data that copies run 1 as run idx, writing into the table that
// the SQL expression tblname names.
std::string copyOfRunOne(int idx, const std::string& tblname);

// Planning data that copies run 1 as run -1, writing into the given table.
std::string negativeRun(const std::string& tblname);

// SQL for a text with a NUL byte between before and after.
std::string withNul(const std::string& before, const std::string& after);

// The same text in C++.
std::string nulText(const std::string& before, const std::string& after);

// Every stored string that reaches a statement, a document or a file line,
// but the results table's name, holds a NUL byte.
std::string nulStation();

// Racks 6 up to last, drawable in run 1.
std::string racksUpTo(int last);

// Every stored string that reaches a statement or a document holds the
// nasty text.
std::string nastyStation();

extern const std::string everyoneSucceeds;

// A statement that sets the columns of the table to NULL.
std::string nullColumns(const std::string& table, const std::vector<std::string>& columns);

// Each program's rows.
std::vector<Row> halvaneRows();
std::vector<Row> kelvoryRows();
std::vector<Row> tressikRows();
std::vector<Row> pordinRows();

}  // namespace badinput

#endif
