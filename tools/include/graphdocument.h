// Pieces of PostScript text that the two graph documents (resource graph and
// average-runtime graph) share beyond the common document frame.
#ifndef GRAPHDOCUMENT_H
#define GRAPHDOCUMENT_H

#include <ostream>

// BUFFER, BORDERX, BORDERY, GRIDX, GRIDY and GS: the grid centred on the
// landscape page from TENHEIGHT, NUMTICKS and TICKWIDTH.
void writeGridPlacement(std::ostream& out);

// The pointY procedure with its two comment lines, then a rule of 80
// percent signs.
void writePointY(std::ostream& out);

// The drawGrid procedure with its comment lines; tickLabels is the program
// text that labels the tick marks (its own x axis).
void writeDrawGrid(std::ostream& out, const char* tickLabels);

// The banner that opens the table procedures, then the frame's drawTable
// procedure and an empty line. The document's own table procedures follow,
// each with an empty line after it, and then writeTableFunctionsEnd.
void writeTableFunctionsStart(std::ostream& out);
// The banner that closes the table procedures.
void writeTableFunctionsEnd(std::ostream& out);

// The glyph comment lines, then the circle glyph that every glyph list
// starts with.
void writeCircleGlyph(std::ostream& out);

// The two comment lines that show a line-drawing call.
void writeLineExample(std::ostream& out);

// The "Table whatever" banner that opens page 2, then an empty line.
void writeTablePageBanner(std::ostream& out);

// "showpage", "end" and "%%EOF": a graph document closes its dictionary
// after its last page.
void writeGraphClosing(std::ostream& out);

#endif
