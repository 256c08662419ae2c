#include "ps.h"

#include "graphdocument.h"
#include "postscript.h"

#include <sstream>
#include <string>

// Compiled in from the .ps files beside this one.
extern const char ps_pordin_ticklabels[];
extern const char ps_pordin_drawline[];

namespace {

void writeConstants(PostScriptOut& ps, int ticksize)
{
    ps << "/TENHEIGHT 1.5 cm def \n"
          "/TICKWIDTH 0.75 cm def\n"
       << "/TICKSIZE " << ticksize << " def % The number of hours a tick represents\n"
       << "/MAXX 28 TICKSIZE mul def % The maximum number of hours graphable\n"
          "/NUMTICKS MAXX TICKSIZE idiv def\n";
    writeGridPlacement(ps.stream());
    ps << "/XLABEL (Average Runtime (hours)) def\n"
          "/YLABEL (Successful Groups (%)) def\n"
          "/TITLE (Average Runtime) def\n"
          "/FONTSIZE 10 def\n"
          "/TEXTCELL 1.2 inch def\n"
          "/NUMBERCELL 0.9 cm def\n";
}

void writeArray(PostScriptOut& ps, const char* name, const std::vector<double>& values)
{
    ps << "/" << name << "\n[\n";
    for (double value : values)
        ps << value << "\n";
    ps << "] def\n";
}

// The frame's tableColumn, showing each entry through a string so that a
// column may hold numbers.
void writeNumberTableColumn(std::ostream& out)
{
    std::ostringstream frame;
    writeTableColumn(frame);
    std::string procedure = frame.str();
    const std::string shown = "columndata n get show";
    std::string::size_type at = procedure.find(shown);
    if (at != std::string::npos)
        procedure.replace(at, shown.size(), "columndata n get 20 string cvs show");
    out << procedure;
}

void writePageOne(PostScriptOut& ps)
{
    ps << "newpath\n"
          "gsave drawGrid grestore\n"
          "\n"
          "0.5 0 0.5 setrgbcolor\n"
          "(circle)\n"
          "DATAX DATAY\n"
          "drawLine\n"
          "\n"
          "showpage\n"
          "\n";
}

void writePageTwo(PostScriptOut& ps)
{
    writeBanner(ps.stream(), "Table whatever");
    ps << "\n"
          "% x y rows columns cellwidth header? title drawTable\n"
          "2 inch\n"
          "7 inch DATAX length FONTSIZE mul sub\n"
          "DATAX length\n"
          "2\n"
          "TEXTCELL\n"
          "1\n"
          "(Runtime data)\n"
          "drawTable\n"
          "\n"
          "% x y header? title columndata tableColumn\n"
          "2 inch\n"
          "7 inch DATAX length FONTSIZE mul sub\n"
          "1\n"
          "(Runtime)\n"
          "DATAX tableColumn\n"
          "\n"
          "2 inch TEXTCELL add\n"
          "7 inch DATAY length FONTSIZE mul sub\n"
          "1\n"
          "(Successful)\n"
          "DATAY tableColumn\n";
}

}  // namespace

void printFile(std::ostream& out, int ticksize, std::vector<double> datax,
               std::vector<double> datay)
{
    PostScriptOut ps(out);
    writeFrameHeader(out);
    writeConstants(ps, ticksize);
    writeArray(ps, "DATAX", datax);
    writeArray(ps, "DATAY", datay);
    ps << "    \n";
    writePageSetup(out);
    writeRule(out);

    ps << "% pt pointX loc\n"
          "% The page x of pt hours.\n"
          "/pointX { TICKSIZE div TICKWIDTH mul GRIDX add } def\n";
    writePointY(out);
    writeRule(out);

    writeDrawGrid(out, ps_pordin_ticklabels);
    ps << ps_pordin_drawline << "\n";

    writeBanner(out, "Table functions");
    writeDrawTable(out);
    ps << "\n";
    writeNumberTableColumn(out);
    ps << "\n";
    writeBanner(out, "End table functions");

    writeCircleGlyph(out);
    writeRule(out);
    ps << "\n";
    writeLineExample(out);
    ps << "\n";

    writePageOne(ps);
    writePageTwo(ps);
    writeGraphClosing(out);
    ps << "\n";
}
