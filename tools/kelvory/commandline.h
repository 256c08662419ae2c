// What kelvory takes from its command line, and the refusal of one file
// named for both of its documents.
#ifndef KELVORY_COMMANDLINE_H
#define KELVORY_COMMANDLINE_H

#include <string>

#include "outputfile.h"
#include "settings.h"

struct ReportSettings {
    std::string filename = "kelvory.ps";
    std::string combos = "combos.txt";
    ConnectionSettings connection;
};

// All seven settings from the command line, or all seven defaults.
ReportSettings commandLineSettings(int argc, char** argv);

// Both files are put in place whole at the end, so two names for one file
// would leave only the combinations in it: that ends the run.
void refuseOneFileForBoth(const OutputFile& report, const OutputFile& combos);

#endif
