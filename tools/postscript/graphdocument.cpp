/*
 * Puts a document's own tick label code inside the shared grid text, and starts the table
 * functions with the frame's table drawing code.
 */
#include "graphdocument.h"

#include "postscript.h"

extern const char ps_graphdocument_gridstart[];
extern const char ps_graphdocument_gridend[];
extern const char ps_graphdocument_tablefunctions[];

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
