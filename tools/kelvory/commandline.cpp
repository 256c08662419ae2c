/*
 * Turns the argument list into report settings and ends the run when both output names reach one
 * file.
 */
#include "commandline.h"

#include <iostream>

#include "failure.h"

ReportSettings commandLineSettings(int argc, char** argv)
{
    ReportSettings settings;
    // With any other argument count, a filename given is ignored and both names keep their
    // defaults.
    if (argc == commandLineLength(4)) {
        settings.filename = argv[2];
        settings.combos = argv[3];
    } else {
        std::cout << "\nUsing default command-line params.\n";
    }
    settings.connection = readSettings(argc, argv, 4);
    return settings;
}

void refuseOneFileForBoth(const OutputFile& report, const OutputFile& combos)
{
    if (report.sameFileAs(combos))
        failRun("The report \"" + report.target() + "\" and the combinations file \"" +
                combos.target() + "\" are the same file.");
}
