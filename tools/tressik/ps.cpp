/*
 * Writes the PostScript document of the resource graph by streaming fixed text pieces with the
 * run's numbers and names between them. The calls have to come in page order: printFile(), the
 * drawing, printFooter(), printTable(), the table rows, printTableFooter().
 */
#include "ps.h"

#include "graphdocument.h"
#include "postscript.h"
#include "resourcegraph_pieces.h"  // the document's own fixed text, from resourcegraph.ps

#include <algorithm>

namespace {

const char* const glyphNames[] = {
    "circle",   "cross",      "plus",        "square",      "diamond",      "asterisk",
    "underscore", "triangle", "smallcircle", "smallsquare", "smalldiamond", "smallasterisk",
};

}  // namespace

// Sends the definitions before any line is drawn, since PostScript executes the text in the order
// it is written.
void printFile(std::ostream& out)
{
    writeFrameHeader(out);
    out << ps_resourcegraph_constants << ps_graphdocument_gridplacement << ps_resourcegraph_labels;
    writePageSetup(out);
    out << ps_resourcegraph_pointx << ps_graphdocument_pointy;
    writeDrawGrid(out, ps_resourcegraph_ticklabels);
    out << ps_resourcegraph_drawing;

    writeTableFunctionsStart(out);
    writeTableColumn(out);
    out << '\n' << ps_resourcegraph_tablerow << ps_graphdocument_endtablefunctions;

    out << ps_graphdocument_circleglyph << ps_resourcegraph_glyphs << ps_graphdocument_lineexample;
}

void printFooter(std::ostream& out)
{
    out << ps_resourcegraph_pageoneend;
}

void printTable(std::ostream& out, int numpoints, const std::vector<std::string>& sumnames)
{
    PostScriptOut ps(out);
    // Each extra line adds a row and moves the grid's y down by one FONTSIZE: with 2 extras, y is
    // 7 inch less 17 FONTSIZE, and there are 16 rows.
    int extra = static_cast<int>(sumnames.size());

    out << ps_graphdocument_tablepage;

    // The number grid, one row per line (the row drawTable adds included).
    ps << ps_resourcegraph_numbergrid
       << " 7 inch 15 " << extra << " add FONTSIZE mul sub %y\n"
       << " 14 " << extra << " add %rows\n"
       << numpoints << " %columns\n"
       << ps_resourcegraph_numbergridend;

    ps << ps_resourcegraph_labelx
       << "7 inch 15 " << extra << " add FONTSIZE mul sub %y\n"
       << "14 " << extra << " add %rows\n"
       << ps_resourcegraph_labelgridend;

    // The labels: the fixed lines', then the sums lines' names.
    ps << ps_resourcegraph_labelx
       << "7 inch 15 " << extra << " add FONTSIZE mul sub %y\n"
       << ps_resourcegraph_labelcolumn;
    // Names must come in the order of the sums lines, because label and figures are matched only
    // by row position.
    for (const std::string& name : sumnames)
        ps << " " << PostScriptOut::literal(name) << "\n";
    ps << ps_resourcegraph_labelcolumnend;
}

void printTableFooter(std::ostream& out)
{
    out << '\n' << ps_graphdocument_closing;
}

bool isGlyph(const std::string& name)
{
    // Compares the whole text with case: "circle" is found, "Circle" is not.
    return std::find(std::begin(glyphNames), std::end(glyphNames), name) != std::end(glyphNames);
}
