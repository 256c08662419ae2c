/*
 * Turns summed flags from a results table into percentages and writes them as PostScript calls.
 * getPoints yields one series per resource, which drawLine plots and drawRow tabulates. For the
 * labels, sortLines filters and orders the series, and placeLabels then walks them once, asking
 * isValid for a point clear of the other lines it was given. The procedures named in the output
 * must already be defined earlier in the stream.
 */
#include "tressik.h"

#include "numbers.h"
#include "postscript.h"

#include <algorithm>

// The order here is also the row order on page 2, so it must match the fixed label text there. The
// fixed row counts in printTable depend on there being 15 entries.
const FixedLine fixedLines[15] = {
    {"All Resources", "any_exceeded_inc", "square", "0.627 0.627 0.976"},
    {"Crew Training", "crewtrng_xcd", "diamond", "0.973 0.592 0.361"},
    {"Crew Time", "crewtime_xcd", "circle", "0.773 1 0.886"},
    {"Upmass", "upmass_xcd", "triangle", "0.239 0.843 1"},
    {"Keep-alive Power", "keepalive_xcd", "diamond", "0 0.106 0.357"},
    {"Stowage", "stowage_xcd", "cross", "0.718 0.035 0.035"},
    {"Middecks", "middecks_xcd", "square", "1 0.616 0.165"},
    {"Energy", "energy_xcd", "circle", "0 0.424 0"},
    {"Crew-Tended Energy", "energy_crewtend_xcd", "asterisk", "0.957 0.678 0.733"},
    {"Acoustics", "acoustics_xcd", "plus", "0.216 0.651 0.604"},
    {"Crew-Tended Acoustics", "acoustics_crewtend_xcd", "underscore", "0 0 1"},
    {"MTL", "MTL_xcd", "smallsquare", "1 0 1"},
    {"Crew-Tended MTL", "MTL_crewtend_xcd", "smallasterisk", "0.419 0.031 0.5"},
    {"LTL", "LTL_xcd", "triangle", "0.094 0.804 0.094"},
    {"Crew-Tended LTL", "LTL_crewtend_xcd", "smallcircle", "0.424 0 0"},
};

Line::Line(std::vector<double> points, std::string name)
    : points(std::move(points)), name(std::move(name))
{
}

bool Line::operator<(const Line& other) const
{
    return points < other.points;
}

std::vector<double> getPoints(ResultSet res, const std::string& table,
                              const std::string& resource, int order)
{
    // Points are matched across lines by position alone, so the explicit order by is needed; group
    // by does not promise an order.
    res.query << "select selectednum, sum(" << ResultSet::quotedIdentifier(resource)
              << ") from " << ResultSet::quotedIdentifier(table)
              << " group by selectednum order by selectednum";
    res.store();
    std::vector<double> points;
    while (res.next()) {
        double exceeded = res[1];
        // With order 200 and a sum of 50, the point is 100 - 0.25 * 100 = 75. The sum is a double,
        // so the division keeps its fraction.
        double point = 100 - (exceeded / order) * 100;
        requireReadable(point, PostScriptOut::number(point), resource, table);
        points.push_back(point);
    }
    return points;
}

std::vector<Line> sortLines(std::vector<Line> lines)
{
    std::vector<Line> open;
    // A sum of zero gives exactly 100, which makes the exact comparison dependable. back()
    // requires every line to have at least one point.
    for (const Line& line : lines)
        if (line.points.back() != 100.0)
            open.push_back(line);
    // The first point decides and later ones break ties, so {90, 70} ends up before {90, 60}.
    // placeLabels needs this descending order because its limit only moves down.
    std::sort(open.begin(), open.end());
    std::reverse(open.begin(), open.end());
    return open;
}

bool isValid(const std::vector<Line>& lines, int line, int point)
{
    double value = lines[line].points[point];
    for (size_t other = 0; other < lines.size(); ++other) {
        // Compared with itself, the line would differ by 0 and no point could ever be valid.
        if (static_cast<int>(other) == line)
            continue;
        if (abs(lines[other].points[point] - value) <= 1.5)
            return false;
    }
    return true;
}

void placeLabels(std::ostream& out, const std::vector<Line>& slines)
{
    PostScriptOut ps(out);
    // The limit for the next label: one placed at 90 lowers it to 88.5, so the following line
    // cannot use a point at 89. A line without a usable point gets no label and leaves the limit
    // unchanged.
    double upper = 98.5;
    for (size_t line = 0; line < slines.size(); ++line) {
        const std::vector<double>& points = slines[line].points;
        for (size_t point = 0; point < points.size(); ++point) {
            if (points[point] < upper
                && isValid(slines, static_cast<int>(line), static_cast<int>(point))) {
                ps << std::to_string(point) << " " << points[point] << " "
                   << PostScriptOut::literal(slines[line].name) << " drawLabel\n";
                upper = points[point] - 1.5;
                break;
            }
        }
    }
}

void drawLine(std::ostream& out, const std::string& color, const std::string& glyph,
              const std::vector<double>& data)
{
    PostScriptOut ps(out);
    ps << color << " setrgbcolor " << PostScriptOut::literal(glyph) << " 0 [ ";
    for (double value : data)
        ps << value << " ";
    ps << " ] drawLine\n\n";
}

void drawRow(std::ostream& out, int row, const std::vector<double>& data)
{
    PostScriptOut ps(out);
    // row counts from zero, so row 0 sits one font height below the 7 inch mark and row 14, the
    // last fixed line, sits 15 below.
    ps << "0.5 inch TEXTCELL add 7 inch " << row + 1 << " FONTSIZE mul sub NUMBERCELL\n"
       << "[ ";
    for (double value : data)
        ps << PostScriptOut::literal(value) << " ";
    ps << "]\ntableRow\n\n";
}
