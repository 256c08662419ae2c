/*
 * Answers whether a named rack could appear in a combination of a run, and looks up a rack's
 * status by acronym or by number. Both rackStatus overloads hand their own test to one shared
 * scan, which stops at the first matching row. The availability check turns the name into a rack
 * number, settles a status other than 3 at once, and otherwise searches the constraint lists.
 */
#include "available.h"

#include "failure.h"
#include "numbers.h"

namespace {

// Scans the rows from the first and returns the status of the first row that
// matches, or -1 when none does.
template <typename Matches>
int firstStatus(ResultSet& rackdata, Matches matches)
{
    rackdata.rewind();
    // The test comes before the advance because rewind() already makes row 0 current; looping on
    // next() alone would skip that row.
    do {
        if (matches(rackdata))
            return truncateToInt(rackdata["status"]);
    } while (rackdata.next());
    return -1;
}

bool hasAcronym(const ResultSet& row, const std::string& name)
{
    return std::string(row["acronym"]) == name;
}

int rackNumber(const ResultSet& row)
{
    return truncateToInt(row["idx"]);
}

}  // namespace

int rackStatus(ResultSet rackdata, const std::string& name)
{
    return firstStatus(rackdata, [&](const ResultSet& row) { return hasAcronym(row, name); });
}

int rackStatus(ResultSet rackdata, int idx)
{
    return firstStatus(rackdata, [&](const ResultSet& row) { return rackNumber(row) == idx; });
}

bool available(ResultSet rackdata, std::vector<std::vector<int>> constraints,
               std::vector<std::vector<int>> triggers, std::string name)
{
    int rack = -1;
    rackdata.rewind();
    do {
        if (hasAcronym(rackdata, name)) {
            rack = rackNumber(rackdata);
            break;
        }
    } while (rackdata.next());

    if (rack == -1)
        failRun("Bad arguments to available(): \"" + name + "\" is not a rack name.");

    if (rackStatus(rackdata, name) != 3)
        return true;

    if (constraints.size() != triggers.size())
        failRun("Bad arguments to available(): triggers and constraints vectors should be of"
                " equal length.");

    // Entry n of both lists describes the same constraint. With members {4, 7}, trigger {4} and
    // rack 4 at status 1, a status-3 rack 7 gives true.
    for (std::size_t n = 0; n < constraints.size(); ++n) {
        bool included = false;
        for (int member : constraints[n])
            if (member == rack)
                included = true;
        bool possibletrigger = false;
        for (int trigger : triggers[n])
            if (rackStatus(rackdata, trigger) != 3)
                possibletrigger = true;
        if (included && possibletrigger)
            return true;
    }
    return false;
}
