// tressik: the resource graph of one results table, one line per
// increment-length resource plus one per extra resource of the planning
// database, with labels and a page-2 table of the same figures.
#include "failure.h"
#include "outputfile.h"
#include "planning.h"
#include "ps.h"
#include "reading.h"
#include "resultset.h"
#include "settings.h"
#include "tressik.h"

#include <string>
#include <vector>

// Accepts either the filename alone or the filename with every setting; nothing in between. The
// graph is written as the data is read, so the order of the calls is the order of the output.
int main(int argc, char** argv)
{
    if (argc != 2 && argc != commandLineLength(2, settingsAfterFilename))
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
    // Held on the output database's connection until the last line is read, so that the group
    // count and every line describe the same state of the table.
    beginSnapshot(conn);
    int order = groupCount(res, tbl);

    std::vector<Line> lines;
    for (const FixedLine& fixed : fixedLines) {
        lines.push_back(Line(readLine(res, tbl, fixed.column, order), fixed.name));
        drawLine(out, fixed.color, fixed.glyph, lines.back().points);
    }

    ResultSet sums = loadIncrementSums(dataconn);
    // The extra resources may be absent, and next() ends the process on an empty result.
    if (sums.size() > 0) {
        while (sums.next()) {
            std::string column = exceededColumn(sums["outputfield"]);
            // Sums lines follow the fixed ones, the order in which printTable() writes the row
            // labels.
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

    // The first line's point count sets the number of columns for the whole table.
    printTable(out, static_cast<int>(lines.front().points.size()), namesOf(sums));
    for (size_t row = 0; row < lines.size(); ++row)
        drawRow(out, static_cast<int>(row), lines[row].points);
    printTableFooter(out);

    commitOrFail(file);
    return 0;
}
