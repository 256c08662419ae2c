/*
 * Reads a run's constraints from the planning database into lists of rack numbers, and builds
 * column names from the stems in the sums table. The caller passes the test that decides which
 * trigger values count, so programs with different rules share one reader.
 */
#include "planning.h"

#include "numbers.h"

bool triggerByIntegerPart(double value)
{
    // The fraction is dropped first: 1.9 counts as a trigger, 0.9 and 2.0 do not.
    return truncateToInt(value) == 1;
}

bool triggerExactlyOne(double value)
{
    return value == 1.0;
}

// Entry i of triggers and entry i of constraints describe the same constraint; the trigger racks
// appear in both.
void getConstraints(int idx, Connection& conn, std::vector<std::vector<int>>& triggers,
                    std::vector<std::vector<int>>& constraints, TriggerTest isTrigger)
{
    ResultSet runcons(&conn);
    runcons.query << "select cons from runcons where run=" << idx;
    runcons.store();

    triggers.clear();
    constraints.clear();
    if (runcons.size() == 0)
        return;

    while (runcons.next()) {
        ResultSet consquery(&conn);
        consquery.query << "select rack,`trigger` from constraints where name="
                        << consquery.escapedLiteral(runcons["cons"]);
        consquery.store();
        // A name without rows is skipped in both lists, which keeps them aligned. The size is
        // tested first because next() ends the run on an empty result.
        if (consquery.size() == 0)
            continue;

        std::vector<int> triggerRacks, racks;
        while (consquery.next()) {
            int rack = truncateToInt(consquery["rack"]);
            if (isTrigger(consquery["trigger"]))
                triggerRacks.push_back(rack);
            racks.push_back(rack);
        }
        triggers.push_back(triggerRacks);
        constraints.push_back(racks);
    }
}

std::vector<std::string> getSumsStems(Connection& conn)
{
    ResultSet sums(&conn);
    sums.query << "select outputfield from sums";
    sums.store();
    std::vector<std::string> stems;
    if (sums.size() > 0)
        while (sums.next())
            stems.push_back(sums["outputfield"]);
    return stems;
}

std::string totalColumn(const std::string& stem)
{
    return stem + "_ttl";
}

std::string exceededColumn(const std::string& stem)
{
    return stem + "_xcd";
}

const std::vector<std::string>& planningTables()
{
    static const std::vector<std::string> tables = {
        "runs", "racks", "locations", "modules", "selection", "runcons", "constraints", "sums"};
    return tables;
}
