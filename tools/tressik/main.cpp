// tressik: the resource graph of one results table, one line per
// increment-length resource plus one per extra resource of the planning
// database, with labels and a page-2 table of the same figures.
#include "failure.h"
#include "graphdocument.h"
#include "numbers.h"
#include "outputfile.h"
#include "planning.h"
#include "postscript.h"
#include "ps.h"
#include "resultset.h"
#include "settings.h"
#include "tressik.h"

#include <string>
#include <vector>

namespace {

const std::vector<Setting> settingsAfterFilename = {Setting::Host,     Setting::User,
                                                    Setting::Password, Setting::Table,
                                                    Setting::Database, Setting::OutputDatabase};

// The number of combinations in the first selection-size group: the
// denominator of every percentage.
int groupCount(ResultSet& res, const std::string& tbl)
{
    res.query << "select count(idx) from " << ResultSet::quotedIdentifier(tbl)
              << " group by selectednum";
    res.store();
    res.next();
    return truncateToInt(res[0]);
}

// The points of one line, one per group the group count found in res: a
// line of any other length was read from a table that changed since.
std::vector<double> readLine(const ResultSet& res, const std::string& tbl,
                             const std::string& column, int order)
{
    std::vector<double> points = getPoints(res, tbl, column, order);
    if (points.size() != static_cast<size_t>(res.size()))
        failResultsTableChanged(tbl);
    return points;
}

// The row's colour components, red first, each read as a number.
std::string colorOf(const ResultSet& sums)
{
    std::string color;
    for (const char* component : {"red", "green", "blue"}) {
        Variant field = sums[component];
        requireReadable(field, field, component, "sums");
        color += (color.empty() ? "" : " ") + PostScriptOut::number(field);
    }
    return color;
}

// Stored text picks a glyph procedure by name, so only the document's own
// glyphs are let through.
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
    sums.rewind();
    do
        names.push_back(sums["name"]);
    while (sums.next());
    return names;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 8)
        failRun(usageText(argc, argv, "tressik",
                          "<filename> [<host> <user> <pass> <table> <db> <outputdb>]"));
    std::string filename = argv[1];
    ConnectionSettings to = readSettings(argc, argv, 2, settingsAfterFilename);
    const std::string& tbl = to.table;

    OutputFile file(filename);
    requireWritten(file);
    std::ostream& out = file.stream();
    printFile(out);

    Connection conn = ResultSet::makeConn(to.host, to.user, to.pass, to.outputdb);
    Connection dataconn = ResultSet::makeConn(to.host, to.user, to.pass, to.db);
    ResultSet res(&conn);
    beginSnapshot(conn);
    int order = groupCount(res, tbl);

    std::vector<Line> lines;
    for (const FixedLine& fixed : fixedLines) {
        lines.push_back(Line(readLine(res, tbl, fixed.column, order), fixed.name));
        drawLine(out, fixed.color, fixed.glyph, lines.back().points);
    }

    ResultSet sums(&dataconn);
    sums.query << "select * from sums where increment=1";
    sums.store();
    if (sums.size() > 0) {
        while (sums.next()) {
            std::string column = exceededColumn(sums["outputfield"]);
            lines.push_back(Line(readLine(res, tbl, column, order), sums["name"]));
            std::string color = colorOf(sums);
            checkGlyph(sums);
            drawLine(out, color, sums["symbol"], lines.back().points);
        }
    }

    endSnapshot(conn);

    out << "0 0 0 setrgbcolor\n";
    placeLabels(out, sortLines(lines));
    printFooter(out);

    printTable(out, static_cast<int>(lines.front().points.size()), namesOf(sums));
    for (size_t row = 0; row < lines.size(); ++row)
        drawRow(out, static_cast<int>(row), lines[row].points);
    printTableFooter(out);

    commitOrFail(file);
    return 0;
}
