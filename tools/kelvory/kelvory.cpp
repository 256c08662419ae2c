/*
 * Turns successful selection strings into counts and percentages and writes them, with the
 * never-selectable racks and the run's values, as PostScript and tab-separated text. Character p
 * of a string belongs to entry p of the rack lists throughout. figureSucceeds counts per position,
 * calcBars makes two parallel sorted lists of the counts, and printBars writes those out. The
 * drawBar and tableColumn calls need printFile to have written these procedures to the same stream
 * first.
 */
#include "kelvory.h"

#include <algorithm>

#include "numbers.h"
#include "postscript.h"

std::vector<int> figureSucceeds(ResultSet data, ResultSet run)
{
    if (data.size() > 0) {
        data.rewind();
        // The first string fixes the length of the result. A longer later string is counted only
        // up to it, and a shorter one leaves the remaining racks as they are; "101" and "110" give
        // {2, 1, 1}.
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
        // The cast avoids integer division, so 3 of 8 gives 37.5, and the zero test keeps a run
        // without successes from dividing by zero.
        double value = numsucceeds == 0 ? 0 : double(succeeds[n]) / numsucceeds * 100;
        bool never = false;
        for (const std::string& name : notavail)
            if (name == names[n])
                never = true;
        if (never)
            continue;
        // Both lists share one index, so they must come in equally long and in descending order.
        // With {60, 40}, a new 40 stops at index 1 and goes before the old one.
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
        ps << int(i) << " " << PostScriptOut::literal(namelist[i]) << " " << valuelist[i]
           << " drawBar\n";
}

void calcNever(std::ostream& out, const std::vector<std::string>& notavail)
{
    const std::size_t rowsPerColumn = 30;
    PostScriptOut ps(out);
    ps << "NEVERX NEVERY 0 () [\n";
    for (std::size_t p = 0; p < rowsPerColumn && p < notavail.size(); ++p)
        ps << PostScriptOut::literal(notavail[p]) << "\n";
    ps << "] tableColumn\n";

    if (notavail.size() > rowsPerColumn) {
        ps << "NEVERX TEXTCELL add NEVERY 0 () [\n";
        // The second column runs to a full 30 rows: 35 names give 5 names here and 25 empty
        // strings.
        for (std::size_t p = rowsPerColumn; p < 2 * rowsPerColumn; ++p)
            ps << PostScriptOut::literal(p < notavail.size() ? notavail[p] : std::string()) << "\n";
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
    // Array order is row order, which has to agree with the labels printTables writes.
    for (const char* column : {"upmass", "bulk", "MLE", "crewtime", "crewtrng", "stowage", "power",
                               "keepalive", "hskpg"})
        ps << PostScriptOut::literal(std::string(run[column])) << "\n";
    ps << "] tableColumn\n\n";
}
