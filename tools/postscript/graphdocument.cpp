#include "graphdocument.h"

#include "postscript.h"

// Compiled in from graphdocument.ps beside this file.
extern const char ps_graphdocument_gridplacement[];
extern const char ps_graphdocument_pointy[];
extern const char ps_graphdocument_gridstart[];
extern const char ps_graphdocument_gridend[];
extern const char ps_graphdocument_tablefunctions[];
extern const char ps_graphdocument_endtablefunctions[];
extern const char ps_graphdocument_tablepage[];
extern const char ps_graphdocument_circleglyph[];
extern const char ps_graphdocument_lineexample[];
extern const char ps_graphdocument_closing[];

void writeGridPlacement(std::ostream& out)
{
    out << ps_graphdocument_gridplacement;
}

void writePointY(std::ostream& out)
{
    out << ps_graphdocument_pointy;
}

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

void writeTableFunctionsEnd(std::ostream& out)
{
    out << ps_graphdocument_endtablefunctions;
}

void writeCircleGlyph(std::ostream& out)
{
    out << ps_graphdocument_circleglyph;
}

void writeLineExample(std::ostream& out)
{
    out << ps_graphdocument_lineexample;
}

void writeTablePageBanner(std::ostream& out)
{
    out << ps_graphdocument_tablepage;
}

void writeGraphClosing(std::ostream& out)
{
    out << ps_graphdocument_closing;
}
