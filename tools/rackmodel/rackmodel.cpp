/*
 * Loads one run's allowances and racks from the database and adds up what each selection string
 * uses. getParams must run before the other totalling functions, because it fills
 * Totals::partners, without which constructing a Totals throws. calcTotals and sumTotals both go
 * through totalsOf, so a string is checked and counted the same way in either.
 */
#include "rackmodel.h"

#include "failure.h"
#include "numbers.h"

namespace {

int readInt(const ResultSet& row, const std::string& column)
{
    return truncateToInt(row[column]);
}

// A NULL field reads as 0, and so does text that does not begin with a number; a column name that
// is not in the result ends the process.
double readNumber(const ResultSet& row, const std::string& column)
{
    return row[column];
}

Totals totalsOf(const std::vector<Rack>& racks, const std::string& selects)
{
    Totals t;
    // Positions in the string index racks, so a longer string would read past the vector and a
    // shorter one would leave out the last racks unnoticed.
    requireOneCharacterPerRack(selects, racks.size());
    // Only '1' selects: with three racks, "101" adds racks 0 and 2.
    for (std::size_t j = 0; j < selects.size(); ++j)
        if (selects[j] == '1')
            t += racks[j];
    return t;
}

}  // namespace

ResultSet loadRun(Connection& conn, int runidx)
{
    ResultSet run(&conn);
    run.query << "select * from runs where idx=" << runidx;
    run.store();
    // next() ends the process when no row has this idx, so a returned cursor is on a real row.
    run.next();
    return run;
}

void getParams(Connection& conn, Run& run, int runidx, std::vector<Rack>& racks)
{
    ResultSet rs = loadRun(conn, runidx);

    run.min = readInt(rs, "min");
    run.max = readInt(rs, "max");
    run.numcombos = readInt(rs, "numcombos");
    run.idx = readInt(rs, "idx");
    run.tblname = static_cast<std::string>(rs["tblname"]);
    run.inclength = readNumber(rs, "inclength");
    run.upmass = readNumber(rs, "upmass") - readNumber(rs, "bulk");
    run.crewtrng = readNumber(rs, "crewtrng");
    run.crewtime = readNumber(rs, "crewtime") * readNumber(rs, "inclength") / 7;
    run.middecks = readNumber(rs, "MLE");
    run.stowage = readNumber(rs, "stowage") * 16;
    run.keepalive = readNumber(rs, "keepalive") - readNumber(rs, "hskpg");
    run.energy = readNumber(rs, "power") * readNumber(rs, "inclength") * 24;

    Rack::inclength = run.inclength;
    Rack::middeckmass = readNumber(rs, "middeckmass");
    Rack::rack_overhead = readNumber(rs, "rack_overhead");

    // Reusing rs drops the run's row, so every field of it has to be read above this point.
    rs.query << "select sum(modules.MTL_total)*runs.inclength*24 as MTL_max, "
             << "sum(modules.acoustics)*runs.inclength*24 as acoustics "
             << "from modules,runs where runs.idx=" << runidx;
    rs.store();
    // A sum without grouping yields one row even when nothing matches; its NULL then reads as 0.
    rs.next();
    run.acoustics = run.inclength * 24 * 17;
    run.MTL = readNumber(rs, "MTL_max");

    rs.query << "select racks.acronym from racks order by racks.idx asc";
    rs.store();
    racks.reserve(racks.size() + rs.size());
    while (rs.next())
        racks.push_back(Rack(conn, rs["acronym"]));

    // Distinct by bytes, so that every rack's partner text is listed exactly
    // as the rack row gives it, whatever the column's collation; the text
    // itself is read in the connection's character set, like the rack rows.
    rs.query << "select distinct partner, cast(partner as binary) as partner_bytes from racks";
    rs.store();
    // next() ends the process on an empty result, hence the size test first. The rack loop above
    // has none, so an empty racks table stops there.
    while (rs.size() > 0 && rs.next())
        Totals::partners.push_back(rs["partner"]);
}

void requireOneCharacterPerRack(const std::string& selects, std::size_t numracks)
{
    if (selects.size() != numracks)
        failRun("Selection string is the wrong size. Possible data corruption?");
}

std::vector<Totals> calcTotals(const std::vector<Rack>& racks,
                               const std::vector<std::string>& data)
{
    std::vector<Totals> sums;
    sums.reserve(data.size());
    for (const std::string& selects : data)
        sums.push_back(totalsOf(racks, selects));
    return sums;
}

Totals sumTotals(const std::vector<Rack>& racks, const std::vector<std::string>& data)
{
    Totals sum;
    for (const std::string& selects : data)
        sum += totalsOf(racks, selects);
    return sum;
}
