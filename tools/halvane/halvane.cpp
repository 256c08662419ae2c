/*
 * Reads a planning run from the database, looks for reasons to refuse it, and fills its results
 * table with random rack combinations. The status lists drive the draw: one list is selected from
 * the start, and two others are joined by the caller into the pool that random racks come from.
 * The text checks return a message instead of ending the process, so the caller can refuse before
 * it drops the earlier table. They must pass before generate runs, because the drawing loop and
 * the rack indexing rely on what they establish.
 */
#include "halvane.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>

#include "numbers.h"
#include "table.h"

void getStatus(int idx, Connection& conn, std::vector<int>& r, std::vector<int>& s,
               std::vector<int>& a, std::vector<int>& o, std::vector<int>& k)
{
    // The position in this array is the status value, so status 2 lands in a. The order must not
    // change.
    std::vector<int>* lists[] = {&r, &s, &a, &o, &k};
    for (std::vector<int>* list : lists)
        list->clear();

    ResultSet rackstatus(&conn);
    rackstatus.query << "select selection.* from selection,racks where run=" << idx
                     << " and rack=racks.idx order by rack asc";
    rackstatus.store();
    int rackfield = rackstatus.fieldNumber("rack");
    int statusfield = rackstatus.fieldNumber("status");
    while (rackstatus.next()) {
        int current = truncateToInt(rackstatus[statusfield]);
        int racknum = truncateToInt(rackstatus[rackfield]);
        // The range test also guards the array index; a row with status 5 or -1 is skipped.
        if (current >= 0 && current <= 4)
            lists[current]->push_back(racknum);
    }
}

bool getSAMS(Connection& conn, std::vector<int>& needssams, int& hassams)
{
    ResultSet sams(&conn);
    sams.query << "select idx from racks where sams=2";
    sams.store();
    // With no provider, both outputs keep what the caller put in them. With several, the first row
    // returned is taken.
    if (sams.size() == 0)
        return false;
    sams.next();
    hassams = truncateToInt(sams["idx"]);

    sams.query << "select idx from racks where sams=1";
    sams.store();
    while (sams.next())
        needssams.push_back(truncateToInt(sams["idx"]));
    return true;
}

RunParams getRunParams(int idx, Connection& conn)
{
    ResultSet runparams(&conn);
    runparams.query << "select min,max,tblname,numcombos,newsams from runs where idx=" << idx;
    runparams.store();
    runparams.next();
    RunParams params;
    params.min = truncateToInt(runparams["min"]);
    params.max = truncateToInt(runparams["max"]);
    params.numcombos = truncateToInt(runparams["numcombos"]);
    params.tblname = std::string(runparams["tblname"]);
    // Compared as a double, so a fraction such as 0.5 still switches SAMS on, where truncation
    // would make it 0.
    params.sams = double(runparams["newsams"]) != 0;
    return params;
}

std::string limitProblem(int min, int max, std::size_t always, std::size_t selectable)
{
    // Signed 64-bit values keep a negative min from turning into a huge unsigned number in the
    // comparisons. With 3 always-selected and 10 selectable racks, min must be at least 3 and max
    // at most 13.
    long long alwaysCount = static_cast<long long>(always);
    long long total = alwaysCount + static_cast<long long>(selectable);
    std::ostringstream message;
    if (min > max)
        message << "Minimum number of racks is greater than maximum.";
    else if (min < alwaysCount)
        message << "Minimum number of racks is set too low for number of always-selected.";
    else if (max > total)
        message << "Maximum number of racks is set too high for number of selectable: " << max
                << " vs. " << total;
    return message.str();
}

namespace {

// The selection string's column holds this many characters.
const std::size_t maxRacks = 255;

}  // namespace

std::string inputProblem(const RunParams& params, const std::vector<int>& racknumbers,
                         const RackLists& statuses, const RackLists& constraints)
{
    if (params.numcombos < 0)
        return "Number of combinations is negative: " + std::to_string(params.numcombos);

    for (int rack : racknumbers)
        if (rack < 0)
            return "Rack number " + std::to_string(rack) + " in the rack table is below 0.";

    if (racknumbers.size() > maxRacks)
        return "Too many racks for the selection string: " + std::to_string(racknumbers.size()) +
               " vs. " + std::to_string(maxRacks);

    // A rack listed twice would break the draw's count of free racks, since makeFacilitiesCombo
    // adds list sizes and assumes distinct racks.
    std::set<int> withStatus;
    for (const std::vector<int>& list : statuses)
        for (int rack : list)
            if (!withStatus.insert(rack).second)
                return "Rack " + std::to_string(rack) +
                       " has more than one selection status in this run.";

    for (const std::vector<int>& constraint : constraints)
        for (int rack : constraint)
            if (!std::binary_search(racknumbers.begin(), racknumbers.end(), rack))
                return "A constraint of this run names rack " + std::to_string(rack) +
                       ", which is not in the rack table.";
    return "";
}

Combo makeFacilitiesCombo(int size, RackLists triggers, RackLists constraints, std::vector<int> a,
                          std::vector<int> selectable)
{
    Combo combo(a);
    int always = static_cast<int>(a.size());
    int limit = static_cast<int>(selectable.size());
    // The cap lets the redraw loop below end, as a free rack remains for each draw when the lists
    // hold distinct racks. With an empty pool the loop body never runs, so truerand is not called
    // with 0.
    size = std::min(size, always + limit);
    // Counting starts at the racks already selected: with 2 of them and size 5, three are drawn.
    for (int j = always; j < size; ++j) {
        int idx;
        do
            idx = selectable[truerand(limit)];
        while (combo[idx]);
        combo[idx] = true;
    }
    // Constraints come last and may push the combination above size.
    constrain(combo, triggers, constraints);
    return combo;
}

void constrain(Combo& combo, const RackLists& triggers, const RackLists& constraints)
{
    // Entry n of both lists describes the same constraint. A rack added here can trigger a later
    // constraint but not an earlier one: if 5 brings in 6 and a later entry has 6 bring in 7,
    // selecting 5 selects all three; in the opposite order 7 stays out.
    for (std::size_t n = 0; n < triggers.size(); ++n)
        for (int trigger : triggers[n])
            if (combo[trigger])
                for (int rack : constraints[n])
                    combo[rack] = true;
}

int truerand(int limit)
{
    const long top = 2147483647;
    // The largest multiple of limit that fits in top. For limit 10 it is 2147483640, and the draws
    // above it are thrown away and repeated.
    long threshold = top - top % limit;
    long r = random();
    while (r > threshold)
        r = random();
    return static_cast<int>(r % limit);
}

int needsSAMS(Combo combo, std::vector<int> needssams, int hassams)
{
    for (int rack : needssams) {
        if (combo[rack]) {
            combo[hassams] = true;
            return 1;
        }
    }
    return 0;
}

void generate(const RunParams& params, const RackLists& triggers, const RackLists& constraints,
              const std::vector<int>& a, const std::vector<int>& selectable,
              const std::vector<int>& needssams, int hassams, ResultSet& outputdb)
{
    const std::string start = insertStart(params.tblname);
    for (int n = params.min; n <= params.max; ++n) {
        // j restarts at 0 for each size, so a combination is identified by j and n together. Sizes
        // 3 to 5 with numcombos 100 give 300 inserts.
        for (int j = 0; j < params.numcombos; ++j) {
            Combo combo = makeFacilitiesCombo(n, triggers, constraints, a, selectable);
            int combosams = params.sams ? needsSAMS(combo, needssams, hassams) : 0;
            insertCombination(outputdb, start, j, n, combo, combosams);
        }
    }
}
