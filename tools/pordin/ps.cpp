/*
 * Assembles the graph document by sending fixed PostScript text, the tick size and the two data
 * arrays to one stream. The PostScriptOut wraps the same stream that the frame functions write to
 * directly, so the order of the calls in printFile is the order of the text in the document.
 */
#include "ps.h"

#include "graphdocument.h"
#include "postscript.h"
#include "runtimegraph_pieces.h"  // the document's own fixed text, from runtimegraph.ps

#include <string>

namespace {

void writeConstants(PostScriptOut& ps, int ticksize)
{
    ps << ps_runtimegraph_constants
       << "/TICKSIZE " << ticksize << " def % The number of hours a tick represents\n"
       << ps_runtimegraph_gridsize
       << ps_graphdocument_gridplacement
       << ps_runtimegraph_labels;
}

void writeArray(PostScriptOut& ps, const char* name, const std::vector<double>& values)
{
    // The values 1.5 and 20 under the name DATAX give the lines /DATAX, [, 1.5, 20 and ] def.
    ps << "/" << name << "\n[\n";
    for (double value : values)
        ps << value << "\n";
    ps << "] def\n";
}

}  // namespace

void printFile(std::ostream& out, int ticksize, std::vector<double> datax,
               std::vector<double> datay)
{
    PostScriptOut ps(out);
    writeFrameHeader(out);
    writeConstants(ps, ticksize);
    // Entry i of DATAX and entry i of DATAY make one point, so neither vector may be sorted or
    // filtered alone.
    writeArray(ps, "DATAX", datax);
    writeArray(ps, "DATAY", datay);
    out << ps_runtimegraph_afterdata;
    writePageSetup(out);
    out << ps_runtimegraph_pointx << ps_graphdocument_pointy;
    writeDrawGrid(out, ps_runtimegraph_ticklabels);
    out << ps_runtimegraph_drawline;

    // The frame's tableColumn, showing each entry through a string so that a
    // column may hold numbers.
    writeTableFunctionsStart(out);
    writeTableColumnShowing(out, ps_runtimegraph_showentry);
    out << '\n' << ps_graphdocument_endtablefunctions;

    out << ps_graphdocument_circleglyph << ps_runtimegraph_afterglyphs
        << ps_graphdocument_lineexample << ps_runtimegraph_pageone;
    out << ps_graphdocument_tablepage << ps_runtimegraph_pagetwo << ps_graphdocument_closing << '\n';
}
