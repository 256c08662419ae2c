// The resource graph's lines: one success percentage per selection size for
// each resource, read from a results table, ordered and labelled so that no
// label sits on top of another line.
#ifndef TRESSIK_H
#define TRESSIK_H

#include "resultset.h"

#include <ostream>
#include <string>
#include <vector>

class Line {
public:
    Line(std::vector<double> points, std::string name);
    // Lexicographic order of the points.
    bool operator<(const Line& other) const;

    std::vector<double> points;  // one percentage per selection size, ascending sizes
    std::string name;            // the line's label
};

// A line drawn for every results table.
struct FixedLine {
    const char* name;    // label on the graph
    const char* column;  // exceeded flag summed per selection size
    const char* glyph;
    const char* color;   // red, green and blue between 0 and 1
};
extern const FixedLine fixedLines[15];

// The percentage of order combinations per selection size that did not
// exceed resource, in ascending selection size. A percentage that cannot be
// written as a PostScript number ends the run.
std::vector<double> getPoints(ResultSet res, const std::string& table,
                              const std::string& resource, int order);

// The lines that take part in labelling, highest first; lines that end at
// 100 are left out.
std::vector<Line> sortLines(std::vector<Line> lines);

// True when no other line lies within 1.5 of line's point at position point.
bool isValid(const std::vector<Line>& lines, int line, int point);

// One drawLabel call per line of slines that finds a free point, each label
// more than 1.5 below the one before it.
void placeLabels(std::ostream& out, const std::vector<Line>& slines);

// The drawLine call for one line.
void drawLine(std::ostream& out, const std::string& color, const std::string& glyph,
              const std::vector<double>& data);

// The page-2 tableRow call for the line at position row.
void drawRow(std::ostream& out, int row, const std::vector<double>& data);

#endif
