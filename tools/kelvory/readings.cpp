/*
 * Loads the rack and selection rows and checks them before the report is written. Racks, selection
 * rows and successful selections are read by statements of their own; the remaining functions work
 * on those results in memory, ending the run on repeated acronyms, strings that do not fit the
 * racks or two differing readings of the results table.
 */
#include "readings.h"

#include <algorithm>
#include <set>

#include "available.h"
#include "boxbuild.h"
#include "failure.h"
#include "resultstable.h"

void loadRacks(Connection& vesk_data, std::vector<std::string>& names,
               std::vector<std::string>& partners)
{
    ResultSet racks(&vesk_data);
    // Ordering by idx fixes the position of each rack, and both vectors grow together, so one
    // index names a rack in either.
    racks.query << "select acronym, partner from racks order by idx asc";
    racks.store();
    while (racks.next()) {
        names.push_back(racks["acronym"]);
        partners.push_back(racks["partner"]);
    }
}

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

// Serves both main's reading of the table and getSelects', so the two can be compared string by
// string.
ResultSet loadSuccessfulSelections(Connection& vesk_output, const std::string& tblname,
                                   int target)
{
    ResultSet data(&vesk_output);
    data.query << "select selects from " << ResultSet::quotedIdentifier(tblname)
               << " where selectednum=" << target << " and any_exceeded_inc=0";
    data.store();
    return data;
}

void requireEveryStringFits(ResultSet data, std::size_t numracks)
{
    if (data.size() > 0)
        while (data.next())
            requireOneCharacterPerRack(data["selects"], numracks);
}

bool sameSelects(ResultSet data, const std::vector<std::string>& sorted)
{
    if (static_cast<std::size_t>(data.size()) != sorted.size())
        return false;
    if (sorted.empty())
        return true;
    // Rows matched so far to each run of equal strings, at the run's start.
    std::vector<std::size_t> matched(sorted.size(), 0);
    // Sizes are equal here, so data matches once no string occurs too often. With sorted A, A, B,
    // the rows A, B, B fail at the second B: taken becomes 2 in a run of 1.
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

void refuseChangedTable(const std::string& tblname, int target, const ResultSet& data)
{
    // Needs boxBuild to have run, since point and successfulSelects come from its separate
    // snapshot.
    if (target != point || !sameSelects(data, successfulSelects))
        failResultsTableChanged(tblname);
}

std::vector<std::string> neverSelectable(const ResultSet& rackdata,
                                         const std::vector<std::vector<int>>& constraints,
                                         const std::vector<std::vector<int>>& triggers,
                                         const std::vector<std::string>& names)
{
    std::vector<std::string> notavail;
    // available ends the run for a name without a row in rackdata, so each rack needs a selection
    // row.
    for (const std::string& name : names)
        if (!available(rackdata, constraints, triggers, name))
            notavail.push_back(name);
    return notavail;
}
