// kelvory: for one planning run, reports how often each rack is selected in
// the successful combinations at the run's 50 % point, which racks can never
// be selected, and how much of the run's allowances those combinations use.
#include "boxbuild.h"
#include "commandline.h"
#include "failure.h"
#include "kelvory.h"
#include "numbers.h"
#include "outputpair.h"
#include "planning.h"
#include "ps.h"
#include "rackmodel.h"
#include "readings.h"
#include "settings.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        failRun(usageText(argc, argv, "kelvory",
                          "<run> [<filename> <combos> <host> <user> <pass> <db> <outputdb>]"));
    int runidx = leadingInt(argv[1]);
    ReportSettings settings = commandLineSettings(argc, argv);

    // Reading phase: every statement is sent and every check made before
    // any file is touched.
    const ConnectionSettings& to = settings.connection;
    Connection vesk_data = ResultSet::makeConn(to.host, to.user, to.pass, to.db);
    Connection vesk_output = ResultSet::makeConn(to.host, to.user, to.pass, to.outputdb);

    ResultSet run = loadRun(vesk_data, runidx);
    std::vector<std::string> names, partners;
    loadRacks(vesk_data, names, partners);
    refuseRepeatedAcronyms(names);
    ResultSet rackdata = loadSelectionRows(vesk_data, runidx);
    std::vector<std::vector<int>> triggers, constraints;
    getConstraints(runidx, vesk_data, triggers, constraints, triggerExactlyOne);

    // One snapshot holds main's reading of the results table. It ends before
    // the box-build analysis reads the table on a connection of its own:
    // held on, it would keep a drop of the table waiting on this
    // connection, and the analysis waiting behind the drop.
    std::string tblname = run["tblname"];
    beginSnapshot(vesk_output);
    int target = get50Point(vesk_output, truncateToInt(run["numcombos"]) / 2, tblname);
    ResultSet data = loadSuccessfulSelections(vesk_output, tblname, target);
    endSnapshot(vesk_output);
    int numsucceeds = data.size();
    std::vector<int> succeeds = figureSucceeds(data, run);
    std::vector<std::string> notavail = neverSelectable(rackdata, constraints, triggers, names);

    requireEveryStringFits(data, names.size());
    boxBuild(runidx, to.host, to.user, to.pass, to.db, to.outputdb);
    refuseChangedTable(tblname, target, data);

    // Writing phase: nothing reaches either file's name until the report
    // is complete.
    OutputFile report(settings.filename);
    requireWritten(report);
    std::vector<std::string> namelist;
    std::vector<double> valuelist;
    calcBars(succeeds, notavail, names, partners, numsucceeds, namelist, valuelist);
    printFile(report.stream(), int(valuelist.size()), int(notavail.size()), numPartners(), target,
              run["name"]);
    printBars(report.stream(), namelist, valuelist);
    printTables(report.stream(), int(notavail.size()));
    calcNever(report.stream(), notavail);

    OutputFile combos(settings.combos);
    requireWritten(combos);
    refuseOneFileForBoth(report, combos);
    calcCombos(names, partners, data, combos.stream());

    calcFooter(report.stream(), run);
    writePartnerTable(report.stream());
    printFooter(report.stream());

    // Both are checked before either is put in place, and a combinations
    // file that cannot be put in place takes the new report back with it.
    requireWritten(combos);
    requireWritten(report);
    commitBothOrFail(report, combos);
    return 0;
}
