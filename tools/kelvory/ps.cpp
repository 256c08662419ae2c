/*
 * Assembles the report's PostScript from fixed text pieces and the run's values. The caller writes
 * the bars between printFile and printTables and the page-2 columns before printFooter, all to one
 * stream.
 */
#include "ps.h"

#include "kelvorycore_pieces.h"  // the report's fixed text, from report.ps
#include "postscript.h"

namespace {

// count must not be negative, as the cast would turn it into a huge length.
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

    // NUMTICKS is defined ahead of TICKWIDTH, which divides by it: 30 bars give 22.5 / 30 = 0.75
    // cm each. Thirty never-selectable racks still fit one column; 31 switch NEVERCOLUMNS to 2.
    ps << ps_report_chartheight
       << "/NUMTICKS " << numticks << " def\n"
       // A chart without bars still gets one slot's width, so the document
       // does not divide by zero.
       << "/TICKWIDTH 22.5 cm " << (numticks == 0 ? "1" : "NUMTICKS") << " div def\n"
       << ps_report_chart
       << "/NEVERROWS " << neverrows << " def\n"
       << "/NEVERCOLUMNS " << (neverrows <= 30 ? 1 : 2) << " def\n"
       << "/PARTNERS " << partners << " def\n"
       << "/RUNNAME " << PostScriptOut::literal(runname) << " def\n"
       << "/RESOURCELINE (Press Payloads Selected (" << point << "):) def\n"
       << ps_report_pagetwo;

    writePageSetup(out);
    blankLines(out, 6);
    out << ps_report_drawgrid;
    blankLines(out, 6);
    out << ps_report_drawbar;
    blankLines(out, 1);
    writeDrawTable(out);
    blankLines(out, 1);
    writeTableColumn(out);
    blankLines(out, 2);
    out << ps_report_paintgrid;
}

void printTables(std::ostream& out, int size)
{
    PostScriptOut ps(out);
    ps << ps_report_tables
       << "NEVERX NEVERY " << size - 1
       << " NEVERCOLUMNS TEXTCELL 0 (Never Selectable:) drawTable % Never table\n"
       << ps_report_runtable;
}

void printFooter(std::ostream& out)
{
    writeClosingLines(out);
}
