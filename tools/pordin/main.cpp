// pordin: the average-runtime graph of one results table, success of each
// selection size against the mean runtime of its successful combinations.
#include "failure.h"
#include "graphdocument.h"
#include "numbers.h"
#include "outputfile.h"
#include "postscript.h"
#include "ps.h"
#include "resultset.h"
#include "settings.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 9)
        failRun(usageText(
            argc, argv, "pordin",
            "<filename> <ticksize> <order> [<host> <user> <pass> <table> <outputdb>]"));
    std::string filename = argv[1];
    int ticksize = leadingInt(argv[2]);
    int order = leadingInt(argv[3]);
    if (ticksize <= 0)
        failRun(std::string("The tick size must be a positive number of hours: ") + argv[2]);
    // No planning database: the graph reads the results table alone.
    ConnectionSettings to = readSettings(argc, argv, 4,
                                         {Setting::Host, Setting::User, Setting::Password,
                                          Setting::Table, Setting::OutputDatabase});
    const std::string& tbl = to.table;

    Connection conn = ResultSet::makeConn(to.host, to.user, to.pass, to.outputdb);
    ResultSet res(&conn);
    beginSnapshot(conn);
    // A real divisor: the server would round a division of exact numbers
    // to four decimals (1 of 81 would give 1.2346, 1 of 3,000,000 give 0).
    res.query << "select count(idx)/(" << order << "/100e0) as success,"
              << " sum(runtime_ttl)/count(idx) as avg_runtime"
              << " from " << ResultSet::quotedIdentifier(tbl)
              << " where any_exceeded_inc=0 group by selectednum order by avg_runtime";
    res.store();
    endSnapshot(conn);

    std::vector<double> datax;
    std::vector<double> datay;
    if (res.size() != 0) {
        while (res.next()) {
            // The success figure is a count over a whole number, always
            // within range; a mean of stored runtimes need not be.
            Variant runtime = res["avg_runtime"];
            requireReadable(runtime, runtime, "runtime_ttl", tbl);
            datax.push_back(runtime);
            datay.push_back(res["success"]);
        }
    }
    if (datax.empty()) {
        datax.push_back(0.0);
        datay.push_back(0.0);
    }

    OutputFile file(filename);
    requireWritten(file);
    printFile(file.stream(), ticksize, datax, datay);
    commitOrFail(file);
    return 0;
}
