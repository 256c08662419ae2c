#include "ps.h"

#include "postscript.h"

// The chart's procedures, compiled in from the .ps files beside this one.
extern const char ps_drawgrid[];
extern const char ps_drawbar[];

namespace {

void blankLines(std::ostream& out, int count)
{
    out << std::string(static_cast<std::size_t>(count), '\n');
}

}  // namespace

void printFile(std::ostream& out, int numticks, int neverrows, int partners, int point,
               std::string runname)
{
    PostScriptOut ps(out);
    writeFrameHeader(out);

    ps << "/TENHEIGHT 1.5 cm def \n"
       << "/NUMTICKS " << numticks << " def\n";
    // A chart without bars still gets one slot's width, so the document
    // does not divide by zero.
    if (numticks == 0)
        ps << "/TICKWIDTH 22.5 cm 1 div def\n";
    else
        ps << "/TICKWIDTH 22.5 cm NUMTICKS div def\n";
    ps << "0.75 cm TICKWIDTH lt {/TICKWIDTH 0.75 cm def} if\n"
       << "/BUFFER 0 inch def\n"
       << "/BORDERX 5.5 inch NUMTICKS TICKWIDTH mul 2 div sub BUFFER sub def\n"
       << "/BORDERY 4.25 inch TENHEIGHT 5 mul sub BUFFER sub def\n"
       << "/GRIDX BORDERX BUFFER add def\n"
       << "/GRIDY BORDERY BUFFER 0.5 cm add add def\n"
       << "/GS 3 def % standard dimension of the glyphs in points.\n"
       << "/XLABEL () def\n"
       << "/YLABEL (Percent Selected in Successful Combinations) def\n"
       << "/TITLE (Rack Selection Success) def\n"
       << "\n";

    ps << "%Second page parameters\n"
       << "/NEVERROWS " << neverrows << " def\n"
       << "/NEVERCOLUMNS " << (neverrows <= 30 ? 1 : 2) << " def\n"
       << "/PARTNERS " << partners << " def\n"
       << "/RUNNAME (";
    ps.text(runname);
    ps << ") def\n"
       << "/RESOURCELINE (Press Payloads Selected (" << point << "):) def\n"
       << "\n"
       << "% constants for the second page\n"
       << "/TEXTCELL 2 inch def\n"
       << "/NUMBERCELL 1 inch def % Widths of cell types\n"
       << "/FONTSIZE 12 def\n"
       << "/PAGEBORDER 0.5 inch def\n"
       << "/RESOURCESX PAGEBORDER def\n"
       << "/RESOURCESY 8.5 inch PAGEBORDER sub 11 FONTSIZE mul sub def\n"
       << "/NEVERX PAGEBORDER def\n"
       << "/NEVERY RESOURCESY PAGEBORDER sub NEVERROWS 1 add FONTSIZE mul sub def\n"
       << "/RUNX PAGEBORDER 2 TEXTCELL mul add PAGEBORDER add def\n"
       << "/RUNY RESOURCESY PAGEBORDER sub 10 FONTSIZE mul sub def\n"
       << "\n";

    writePageSetup(out);
    blankLines(out, 6);
    out << ps_drawgrid;
    blankLines(out, 6);
    out << ps_drawbar;
    blankLines(out, 1);
    writeDrawTable(out);
    blankLines(out, 1);
    writeTableColumn(out);
    blankLines(out, 2);
    out << "drawGrid\n\n";
}

void printTables(std::ostream& out, int size)
{
    PostScriptOut ps(out);
    ps << "showpage\n\n\n"
       << "RESOURCESX RESOURCESY 10 1 TEXTCELL 1 () drawTable % resources table\n"
       << "RESOURCESX TEXTCELL add RESOURCESY 10 PARTNERS 1 add 1 inch 1 "
          "(Available Resource Consumed) drawTable % Resources table again\n"
       << "\n"
       << "RESOURCESX RESOURCESY 1 (Resource:) % Resources table labels\n"
       << "[ RESOURCELINE\n"
       << "(Crew Training:)\n"
       << "(Middecks:)\n"
       << "(Launched Upmass:)\n"
       << "(Stowage (ORVA only):)\n"
       << "(Keep-Alive Power:)\n"
       << "(Inc-Length MTL:)\n"
       << "(Inc-Length Acoustics:)\n"
       << "(Energy:)\n"
       << "(Crew Time:) ] tableColumn\n"
       << "\n"
       << "NEVERX NEVERY " << size - 1
       << " NEVERCOLUMNS TEXTCELL 0 (Never Selectable:) drawTable % Never table\n"
       << "\n"
       << "RUNX RUNY 8 2 TEXTCELL 0 RUNNAME drawTable % Run table\n"
       << "\n"
       << "RUNX RUNY 0 () % Run labels\n"
       << "[ (Upmass (kg))\n"
       << "(Att P/Ls (kg))\n"
       << "(Middecks (MDLs))\n"
       << "(Crew Time (hrs per week))\n"
       << "(Crew Trng (hrs))\n"
       << "(Stowage (racks))\n"
       << "(Power (kW))\n"
       << "(K/A Power (kW))\n"
       << "(CAM Hskpg (kW)) ] tableColumn\n"
       << "\n"
       << std::string(74, '%') << "\n"
       << "\n";
}

void printFooter(std::ostream& out)
{
    writeClosingLines(out);
}
