// pordin: the average-runtime graph of one results table, success of each
// selection size against the mean runtime of its successful combinations.
#include "failure.h"
#include "numbers.h"
#include "outputfile.h"
#include "ps.h"
#include "reading.h"
#include "resultset.h"
#include "settings.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The count includes the program name, so 4 means the three required arguments with no
    // connection settings after them.
    if (argc != 4 && argc != commandLineLength(4, settingsAfterOrder))
        failRun(usageText(
            argc, argv, "pordin",
            "<filename> <ticksize> <order> [<host> <user> <pass> <table> <outputdb>]"));
    std::string filename = argv[1];
    int ticksize = leadingInt(argv[2]);
    int order = leadingInt(argv[3]);
    if (ticksize <= 0)
        failRun(std::string("The tick size must be a positive number of hours: ") + argv[2]);
    ConnectionSettings to = readSettings(argc, argv, 4, settingsAfterOrder);

    Connection conn = ResultSet::makeConn(to.host, to.user, to.pass, to.outputdb);
    std::vector<double> datax, datay;
    readRuntimePoints(conn, to.table, order, datax, datay);

    // The target is opened only after the points are read, so a runtime that cannot be written as
    // a PostScript number ends the run before the target is touched.
    OutputFile file(filename);
    requireWritten(file);
    printFile(file.stream(), ticksize, datax, datay);
    // For a regular file the text so far sits in a temporary or in memory, and only this call puts
    // it under filename.
    commitOrFail(file);
    return 0;
}
