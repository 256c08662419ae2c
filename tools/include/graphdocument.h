// Pieces of PostScript text that the two graph documents (resource graph and
// average-runtime graph) share beyond the common document frame.
#ifndef GRAPHDOCUMENT_H
#define GRAPHDOCUMENT_H

#include <ostream>
#include <string>

// A line of 80 percent signs.
void writeRule(std::ostream& out);

// Three lines: a rule, "%%% " title " " filled with percent signs to 80
// characters, a rule.
void writeBanner(std::ostream& out, const std::string& title);

// BUFFER, BORDERX, BORDERY, GRIDX, GRIDY and GS: the grid centred on the
// landscape page from TENHEIGHT, NUMTICKS and TICKWIDTH.
void writeGridPlacement(std::ostream& out);

// The pointY procedure with its two comment lines.
void writePointY(std::ostream& out);

// The drawGrid procedure with its comment lines; tickLabels is the program
// text that labels the tick marks (its own x axis).
void writeDrawGrid(std::ostream& out, const char* tickLabels);

// The glyph comment lines, then the circle glyph that every glyph list
// starts with.
void writeCircleGlyph(std::ostream& out);

// The two comment lines that show a line-drawing call.
void writeLineExample(std::ostream& out);

// "showpage", "end" and "%%EOF": a graph document closes its dictionary
// after its last page.
void writeGraphClosing(std::ostream& out);

#endif
