// kelvory: for one planning run, reports how often each rack is selected in
// the successful combinations at the run's 50 % point, which racks can never
// be selected, and how much of the run's allowances those combinations use.
#include "kelvory.h"

#include <algorithm>

#include "postscript.h"

std::vector<int> figureSucceeds(ResultSet data, ResultSet run)
{
    if (data.size() > 0) {
        data.rewind();
        std::size_t numracks = std::string(data["selects"]).size();
        std::vector<int> succeeds(numracks, 0);
        do {
            std::string selects = data["selects"];
            for (std::size_t p = 0; p < selects.size() && p < numracks; ++p)
                if (selects[p] == '1')
                    ++succeeds[p];
        } while (data.next());
        return succeeds;
    }

    ResultSet count(run.getConn());
    count.query << "select count(idx) as count from racks";
    count.store();
    count.next();
    return std::vector<int>(static_cast<std::size_t>(std::max(0, truncateToInt(count["count"]))), 0);
}

void calcBars(const std::vector<int>& succeeds, const std::vector<std::string>& notavail,
              const std::vector<std::string>& names, const std::vector<std::string>& partners,
              int numsucceeds, std::vector<std::string>& namelist,
              std::vector<double>& valuelist)
{
    // Without strings the counts come from a statement of their own, so they
    // need not match the rack lists one for one.
    std::size_t racks = std::min({succeeds.size(), names.size(), partners.size()});
    for (std::size_t n = 0; n < racks; ++n) {
        if (partners[n] == "Unknown")
            continue;
        double value = numsucceeds == 0 ? 0 : double(succeeds[n]) / numsucceeds * 100;
        bool never = false;
        for (const std::string& name : notavail)
            if (name == names[n])
                never = true;
        if (never)
            continue;
        std::size_t at = 0;
        while (at < valuelist.size() && valuelist[at] > value)
            ++at;
        namelist.insert(namelist.begin() + at, names[n]);
        valuelist.insert(valuelist.begin() + at, value);
    }
}

void printBars(std::ostream& out, const std::vector<std::string>& namelist,
               const std::vector<double>& valuelist)
{
    PostScriptOut ps(out);
    for (std::size_t i = 0; i < valuelist.size(); ++i)
        ps << int(i) << " (" << PostScriptOut::escaped(namelist[i]) << ") " << valuelist[i]
           << " drawBar\n";
}

void calcNever(std::ostream& out, const std::vector<std::string>& notavail)
{
    const std::size_t rowsPerColumn = 30;
    PostScriptOut ps(out);
    ps << "NEVERX NEVERY 0 () [\n";
    for (std::size_t p = 0; p < rowsPerColumn && p < notavail.size(); ++p)
        ps << "(" << PostScriptOut::escaped(notavail[p]) << ")\n";
    ps << "] tableColumn\n";

    if (notavail.size() > rowsPerColumn) {
        ps << "NEVERX TEXTCELL add NEVERY 0 () [\n";
        for (std::size_t p = rowsPerColumn; p < 2 * rowsPerColumn; ++p)
            ps << "(" << (p < notavail.size() ? PostScriptOut::escaped(notavail[p]) : "") << ")\n";
        ps << "] tableColumn\n";
    }
}

void calcCombos(const std::vector<std::string>& names, const std::vector<std::string>& partners,
                ResultSet& data, std::ostream& combos)
{
    for (const std::string& name : names)
        combos << name << '\t';
    combos << '\n';
    for (const std::string& partner : partners)
        combos << partner << '\t';
    combos << '\n';
    if (data.size() > 0) {
        while (data.next()) {
            for (char c : std::string(data["selects"]))
                combos << c << '\t';
            combos << '\n';
        }
    }
}

void calcFooter(std::ostream& out, ResultSet& run)
{
    PostScriptOut ps(out);
    ps << "RUNX TEXTCELL add RUNY 0 () [\n";
    for (const char* column : {"upmass", "bulk", "MLE", "crewtime", "crewtrng", "stowage", "power",
                               "keepalive", "hskpg"})
        ps << "(" << PostScriptOut::escaped(run[column]) << ")\n";
    ps << "] tableColumn\n\n";
}

// Tests build this unit without the program's entry point.
#ifndef KELVORY_NO_MAIN

#include <cstdlib>
#include <iostream>
#include <set>

#include "available.h"
#include "boxbuild.h"
#include "outputfile.h"
#include "planning.h"
#include "ps.h"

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
        settings.connection = settingsFromWords(argv + 4);
    } else {
        std::cout << "\nUsing default command-line params.\n";
    }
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
    for (const std::string& name : names) {
        if (!seen.insert(name).second) {
            std::cout << "The rack acronym \"" << name << "\" is used by more than one rack.\n";
            exit(1);
        }
    }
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

std::vector<std::string> selectsOf(ResultSet data)
{
    std::vector<std::string> selects;
    if (data.size() > 0)
        while (data.next())
            selects.push_back(data["selects"]);
    return selects;
}

// The counts, the bars and the combinations file take character p of every
// string as rack p of the rack list.
void requireEveryStringFits(const ResultSet& data, std::size_t numracks)
{
    for (const std::string& selects : selectsOf(data))
        requireOneCharacterPerRack(selects, numracks);
}

// The report's page 1 and combinations file come from main's reading of the
// results table, its Total and partner columns from the box-build
// analysis's own: both must have found the same point and the same strings.
void refuseChangedTable(const std::string& tblname, int target, const ResultSet& data)
{
    std::vector<std::string> mine = selectsOf(data), theirs = successfulSelects;
    std::sort(mine.begin(), mine.end());
    std::sort(theirs.begin(), theirs.end());
    if (target != point || mine != theirs)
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
    if (report.sameFileAs(combos)) {
        std::cout << "The report \"" << report.target() << "\" and the combinations file \""
                  << combos.target() << "\" are the same file.\n";
        exit(1);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::cout << "Usage: " << (argc > 0 ? argv[0] : "kelvory")
                  << " <run> [<filename> <combos> <host> <user> <pass> <db> <outputdb>]\n";
        return 1;
    }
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

#endif
