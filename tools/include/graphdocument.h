// Pieces of PostScript text that the two graph documents (resource graph and
// average-runtime graph) share beyond the common document frame, compiled in
// from tools/postscript/graphdocument.ps.
#ifndef GRAPHDOCUMENT_H
#define GRAPHDOCUMENT_H

#include <ostream>

// Declares every piece of graphdocument.ps. The graphs write these
// themselves:
// - ps_graphdocument_gridplacement: BUFFER, BORDERX, BORDERY, GRIDX, GRIDY
//   and GS, the grid centred on the landscape page from TENHEIGHT, NUMTICKS
//   and TICKWIDTH;
// - ps_graphdocument_pointy: the pointY procedure with its two comment
//   lines, then a rule of 80 percent signs;
// - ps_graphdocument_endtablefunctions: the banner that closes the table
//   procedures;
// - ps_graphdocument_circleglyph: the glyph comment lines, then the circle
//   glyph that every glyph list starts with;
// - ps_graphdocument_lineexample: the two comment lines that show a
//   line-drawing call;
// - ps_graphdocument_tablepage: the "Table whatever" banner that opens
//   page 2, then an empty line;
// - ps_graphdocument_closing: "showpage", "end" and "%%EOF", as a graph
//   document closes its dictionary after its last page.
#include "postscript_pieces.h"

// The drawGrid procedure with its comment lines; tickLabels is the program
// text that labels the tick marks (its own x axis).
void writeDrawGrid(std::ostream& out, const char* tickLabels);

// The banner that opens the table procedures, then the frame's drawTable
// procedure and an empty line. The document's own table procedures follow,
// each with an empty line after it, and then ps_graphdocument_endtablefunctions.
void writeTableFunctionsStart(std::ostream& out);

#endif
