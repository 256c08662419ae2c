#include "ps.h"

#include "graphdocument.h"
#include "postscript.h"

#include <algorithm>

// Compiled in from the .ps files beside this one.
extern const char ps_tressik_ticklabels[];
extern const char ps_tressik_drawing[];
extern const char ps_tressik_tablerow[];
extern const char ps_tressik_glyphs[];

namespace {

const char* const glyphNames[] = {
    "circle",   "cross",      "plus",        "square",      "diamond",      "asterisk",
    "underscore", "triangle", "smallcircle", "smallsquare", "smalldiamond", "smallasterisk",
};

// Labels of the page-2 rows of the fixed lines, in the order they are drawn.
const char* const fixedTableLabels[] = {
    "Any exceeded", "Crew training",      "Crewtime",       "Upmass",          "Keepalive power",
    "Stowage",      "Middecks",           "Energy",         "Crew-tended energy", "Acoustics",
    "C.T. acoustics", "MTL",              "Crew-tended MTL", "LTL",            "Crew-tended LTL",
};

void writeConstants(std::ostream& out)
{
    out << "/TENHEIGHT 1.5 cm def \n"
           "/NUMTICKS 37 def\n"
           "/TICKWIDTH 0.5 cm def\n";
    writeGridPlacement(out);
    out << "/XLABEL (Number of Racks Selected) def\n"
           "/YLABEL (Successful Groups (%)) def\n"
           "/TITLE (Increment-Length Resources) def\n"
           "/FONTSIZE 10 def\n"
           "/TEXTCELL 1.2 inch def\n"
           "/NUMBERCELL 0.25 inch def\n";
}

}  // namespace

void printFile(std::ostream& out)
{
    writeFrameHeader(out);
    writeConstants(out);
    writePageSetup(out);
    writeRule(out);

    out << "% pt pointX loc\n"
           "% The horizontal centre of the x cell pt.\n"
           "/pointX { TICKWIDTH mul GRIDX add TICKWIDTH 2 div add } def\n";
    writePointY(out);
    writeRule(out);

    writeDrawGrid(out, ps_tressik_ticklabels);
    out << ps_tressik_drawing;

    writeBanner(out, "Table functions");
    writeDrawTable(out);
    out << '\n';
    writeTableColumn(out);
    out << '\n';
    out << ps_tressik_tablerow << '\n';
    writeBanner(out, "End table functions");

    writeCircleGlyph(out);
    out << ps_tressik_glyphs;
    writeRule(out);
    writeLineExample(out);
}

void printFooter(std::ostream& out)
{
    out << "newpath\ndrawGrid\nshowpage\n";
}

void printTable(std::ostream& out, int numpoints, const std::vector<std::string>& sumnames)
{
    PostScriptOut ps(out);
    int extra = static_cast<int>(sumnames.size());

    writeBanner(out, "Table whatever");
    ps << "\n";

    ps << "0.5 inch TEXTCELL add %x\n"
       << " 7 inch 15 " << extra << " add FONTSIZE mul sub %y\n"
       << " 14 " << extra << " add %rows\n"
       << numpoints << " %columns\n"
       << " NUMBERCELL %cellwidth\n"
          "0 %header\n"
          "() %title\n"
          " drawTable\n\n";

    ps << "0.5 inch %x\n"
       << "7 inch 15 " << extra << " add FONTSIZE mul sub %y\n"
       << "14 " << extra << " add %rows\n"
          "1 %columns\n"
          "TEXTCELL %cellwidth\n"
          "0 %header\n"
          "() %title\n"
          "drawTable\n\n";

    ps << "0.5 inch %x\n"
       << "7 inch 15 " << extra << " add FONTSIZE mul sub %y\n"
       << "0 %header\n"
          "() %title\n"
          "[ %columndata\n";
    for (const char* label : fixedTableLabels)
        ps << " (" << label << ")\n";
    for (const std::string& name : sumnames) {
        ps << " (";
        ps.text(name) << ")\n";
    }
    ps << "] tableColumn\n\n";
}

void printTableFooter(std::ostream& out)
{
    out << '\n';
    writeGraphClosing(out);
}

bool isGlyph(const std::string& name)
{
    return std::find(std::begin(glyphNames), std::end(glyphNames), name) != std::end(glyphNames);
}
