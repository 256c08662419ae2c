/*
 * Runs the queries and row reads behind the graph, with the caller's ResultSet as the state shared
 * between calls. groupCount has to come first on a result set: it leaves one stored row per
 * selectednum group there, and readLine checks each line against that row count. colorOf and
 * checkGlyph read only the row sums stands on, while namesOf walks through them all and moves that
 * position.
 */
#include "reading.h"

#include "failure.h"
#include "numbers.h"
#include "planning.h"
#include "postscript.h"
#include "ps.h"
#include "resultstable.h"
#include "tressik.h"


const std::vector<Setting> settingsAfterFilename = {Setting::Host,     Setting::User,
                                                    Setting::Password, Setting::Table,
                                                    Setting::Database, Setting::OutputDatabase};

int groupCount(ResultSet& res, const std::string& tbl)
{
    res.query << "select count(idx) from " << ResultSet::quotedIdentifier(tbl)
              << " group by selectednum";
    res.store();
    res.next();
    return truncateToInt(res[0]);
}

std::vector<double> readLine(const ResultSet& res, const std::string& tbl,
                             const std::string& column, int order)
{
    std::vector<double> points = getPoints(res, tbl, column, order);
    // With 5 groups counted, 4 points fail here just as 6 do.
    if (points.size() != static_cast<size_t>(res.size()))
        failResultsTableChanged(tbl);
    return points;
}

ResultSet loadIncrementSums(Connection& dataconn)
{
    ResultSet sums(&dataconn);
    sums.query << "select * from sums where increment=1";
    sums.store();
    return sums;
}

std::string colorOf(const ResultSet& sums)
{
    std::string color;
    for (const char* component : {"red", "green", "blue"}) {
        Variant field = sums[component];
        requireReadable(field, field, component, "sums");
        // Only the second and third components get a leading space.
        color += (color.empty() ? "" : " ") + PostScriptOut::number(field);
    }
    return color;
}

void checkGlyph(const ResultSet& sums)
{
    std::string symbol = sums["symbol"];
    if (!isGlyph(symbol))
        failRun("Unknown symbol \"" + symbol + "\" for the sums row with outputfield \"" +
                std::string(sums["outputfield"]) + "\"");
}

std::vector<std::string> namesOf(ResultSet& sums)
{
    std::vector<std::string> names;
    if (sums.size() == 0)
        return names;
    // The loop reads before it advances, so it needs a current row; an empty set has already
    // returned.
    sums.rewind();
    do
        names.push_back(sums["name"]);
    while (sums.next());
    return names;
}
