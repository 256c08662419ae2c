/*
 * Joins the graph documents' fixed grid and table text with the caller's tick labels and the
 * frame's table drawing.
 */
#include "graphdocument.h"

#include "postscript.h"

void writeDrawGrid(std::ostream& out, const char* tickLabels)
{
    out << ps_graphdocument_gridstart << tickLabels << ps_graphdocument_gridend;
}

void writeTableFunctionsStart(std::ostream& out)
{
    out << ps_graphdocument_tablefunctions;
    writeDrawTable(out);
    out << '\n';
}
