// kelvory: for one planning run, reports how often each rack is selected in
// the successful combinations at the run's 50 % point, which racks can never
// be selected, and how much of the run's allowances those combinations use.
#include <algorithm>
#include <iostream>
#include <set>

#include "available.h"
#include "boxbuild.h"
#include "failure.h"
#include "kelvory.h"
#include "numbers.h"
#include "outputpair.h"
#include "planning.h"
#include "ps.h"
#include "settings.h"

namespace {

struct Settings {
    std::string filename = "kelvory.ps";
    std::string combos = "combos.txt";
    ConnectionSettings connection;
};

// All seven settings from the command line, or all seven defaults.
Settings commandLineSettings(int argc, char** argv)
{
    Settings settings;
    if (argc - 1 == 8) {
        settings.filename = argv[2];
        settings.combos = argv[3];
    } else {
        std::cout << "\nUsing default command-line params.\n";
    }
    settings.connection = readSettings(argc, argv, 4);
    return settings;
}

ResultSet loadRun(Connection& vesk_data, int runidx)
{
    ResultSet run(&vesk_data);
    run.query << "select * from runs where idx=" << runidx;
    run.store();
    run.next();
    return run;
}

void loadRacks(Connection& vesk_data, std::vector<std::string>& names,
               std::vector<std::string>& partners)
{
    ResultSet racks(&vesk_data);
    racks.query << "select acronym, partner from racks order by idx asc";
    racks.store();
    while (racks.next()) {
        names.push_back(racks["acronym"]);
        partners.push_back(racks["partner"]);
    }
}

// Racks are looked up by acronym, so a repeated one would report the first
// rack's figures for both.
void refuseRepeatedAcronyms(const std::vector<std::string>& names)
{
    std::set<std::string> seen;
    for (const std::string& name : names)
        if (!seen.insert(name).second)
            failRepeatedAcronym(name);
}

ResultSet loadSelectionRows(Connection& vesk_data, int runidx)
{
    ResultSet rackdata(&vesk_data);
    rackdata.query << "select racks.acronym,racks.idx,selection.status"
                   << " from selection,racks where selection.run=" << runidx
                   << " and selection.rack=racks.idx"
                   << " order by racks.idx";
    rackdata.store();
    return rackdata;
}

ResultSet loadSuccessfulSelections(Connection& vesk_output, const std::string& tblname,
                                   int target)
{
    ResultSet data(&vesk_output);
    data.query << "select selects from " << ResultSet::quotedIdentifier(tblname)
               << " where selectednum=" << target << " and any_exceeded_inc=0";
    data.store();
    return data;
}

// The counts, the bars and the combinations file take character p of every
// string as rack p of the rack list.
void requireEveryStringFits(ResultSet data, std::size_t numracks)
{
    if (data.size() > 0)
        while (data.next())
            requireOneCharacterPerRack(data["selects"], numracks);
}

// Whether the selection strings of data's rows are those of sorted (in
// ascending order), each as often. The rows are compared where they are
// stored, so that the run holds no second copy of them.
bool sameSelects(ResultSet data, const std::vector<std::string>& sorted)
{
    if (static_cast<std::size_t>(data.size()) != sorted.size())
        return false;
    if (sorted.empty())
        return true;
    // Rows matched so far to each run of equal strings, at the run's start.
    std::vector<std::size_t> matched(sorted.size(), 0);
    while (data.next()) {
        auto equal = std::equal_range(sorted.begin(), sorted.end(), std::string(data["selects"]));
        if (equal.first == equal.second)
            return false;
        std::size_t& taken = matched[static_cast<std::size_t>(equal.first - sorted.begin())];
        if (++taken > static_cast<std::size_t>(equal.second - equal.first))
            return false;
    }
    return true;
}

// The report's page 1 and combinations file come from main's reading of the
// results table, its Total and partner columns from the box-build
// analysis's own: both must have found the same point and the same strings.
void refuseChangedTable(const std::string& tblname, int target, const ResultSet& data)
{
    if (target != point || !sameSelects(data, successfulSelects))
        failResultsTableChanged(tblname);
}

std::vector<std::string> neverSelectable(const ResultSet& rackdata,
                                         const std::vector<std::vector<int>>& constraints,
                                         const std::vector<std::vector<int>>& triggers,
                                         const std::vector<std::string>& names)
{
    std::vector<std::string> notavail;
    for (const std::string& name : names)
        if (!available(rackdata, constraints, triggers, name))
            notavail.push_back(name);
    return notavail;
}

// Both files are put in place whole at the end, so two names for one file
// would leave only the combinations in it.
void refuseOneFileForBoth(const OutputFile& report, const OutputFile& combos)
{
    if (report.sameFileAs(combos))
        failRun("The report \"" + report.target() + "\" and the combinations file \"" +
                combos.target() + "\" are the same file.");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        failRun(usageText(argc, argv, "kelvory",
                          "<run> [<filename> <combos> <host> <user> <pass> <db> <outputdb>]"));
    int runidx = leadingInt(argv[1]);
    Settings settings = commandLineSettings(argc, argv);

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
