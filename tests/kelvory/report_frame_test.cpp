#include "ps.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "boxbuild.h"
#include "postscript.h"
#include "support.h"

extern const char ps_drawgrid[];
extern const char ps_drawbar[];

namespace {

std::string frameOf(int numticks, int neverrows, int partners, int point, const std::string& name)
{
    std::ostringstream out;
    printFile(out, numticks, neverrows, partners, point, name);
    return out.str();
}

std::string parameterLines(const std::string& numticks, const std::string& tickwidth,
                           const std::string& neverrows, const std::string& nevercolumns,
                           const std::string& partners, const std::string& runname,
                           const std::string& point)
{
    return "/TENHEIGHT 1.5 cm def \n"
           "/NUMTICKS " + numticks + " def\n" +
           tickwidth + "\n"
           "0.75 cm TICKWIDTH lt {/TICKWIDTH 0.75 cm def} if\n"
           "/BUFFER 0 inch def\n"
           "/BORDERX 5.5 inch NUMTICKS TICKWIDTH mul 2 div sub BUFFER sub def\n"
           "/BORDERY 4.25 inch TENHEIGHT 5 mul sub BUFFER sub def\n"
           "/GRIDX BORDERX BUFFER add def\n"
           "/GRIDY BORDERY BUFFER 0.5 cm add add def\n"
           "/GS 3 def % standard dimension of the glyphs in points.\n"
           "/XLABEL () def\n"
           "/YLABEL (Percent Selected in Successful Combinations) def\n"
           "/TITLE (Rack Selection Success) def\n"
           "\n"
           "%Second page parameters\n"
           "/NEVERROWS " + neverrows + " def\n"
           "/NEVERCOLUMNS " + nevercolumns + " def\n"
           "/PARTNERS " + partners + " def\n"
           "/RUNNAME (" + runname + ") def\n"
           "/RESOURCELINE (Press Payloads Selected (" + point + "):) def\n"
           "\n"
           "% constants for the second page\n"
           "/TEXTCELL 2 inch def\n"
           "/NUMBERCELL 1 inch def % Widths of cell types\n"
           "/FONTSIZE 12 def\n"
           "/PAGEBORDER 0.5 inch def\n"
           "/RESOURCESX PAGEBORDER def\n"
           "/RESOURCESY 8.5 inch PAGEBORDER sub 11 FONTSIZE mul sub def\n"
           "/NEVERX PAGEBORDER def\n"
           "/NEVERY RESOURCESY PAGEBORDER sub NEVERROWS 1 add FONTSIZE mul sub def\n"
           "/RUNX PAGEBORDER 2 TEXTCELL mul add PAGEBORDER add def\n"
           "/RUNY RESOURCESY PAGEBORDER sub 10 FONTSIZE mul sub def\n"
           "\n";
}

std::string written(void (*piece)(std::ostream&))
{
    std::ostringstream out;
    piece(out);
    return out.str();
}

const std::string sixBlank(6, '\n');

TEST(ReportFrame, OpeningSectionsInOrder)
{
    std::string expected =
        written(writeFrameHeader) +
        parameterLines("12", "/TICKWIDTH 22.5 cm NUMTICKS div def", "3", "1", "2",
                       "Run \\(a\\\\b", "12") +
        written(writePageSetup) + sixBlank + ps_drawgrid + sixBlank + ps_drawbar + "\n" +
        written(writeDrawTable) + "\n" + written(writeTableColumn) + "\n\n" + "drawGrid\n\n";
    EXPECT_EQ(frameOf(12, 3, 2, 12, "Run (a\\b"), expected);
}

TEST(ReportFrame, NeverColumnsAndTheChartWithoutBars)
{
    EXPECT_NE(frameOf(5, 30, 0, 1, "r").find("/NEVERROWS 30 def\n/NEVERCOLUMNS 1 def\n"),
              std::string::npos);
    EXPECT_NE(frameOf(5, 31, 0, 1, "r").find("/NEVERROWS 31 def\n/NEVERCOLUMNS 2 def\n"),
              std::string::npos);
    // no bars: one slot's width instead of a division by zero
    std::string noBars = frameOf(0, 0, 0, 0, "");
    EXPECT_NE(noBars.find(parameterLines("0", "/TICKWIDTH 22.5 cm 1 div def", "0", "1", "0", "",
                                         "0")),
              std::string::npos);
}

TEST(ReportFrame, ChartProceduresOpenWithTheirComments)
{
    std::string grid = ps_drawgrid;
    std::string bar = ps_drawbar;
    std::string gridHead = grid.substr(0, grid.find("/drawGrid {\n"));
    EXPECT_EQ(std::count(gridHead.begin(), gridHead.end(), '\n'), 5);
    EXPECT_EQ(gridHead.find("% "), 0u);
    EXPECT_EQ(bar.find("% index name value drawbar -\n% "), 0u);
    EXPECT_EQ(std::count(bar.begin(), bar.begin() + bar.find("/drawBar {\n"), '\n'), 2);
}

TEST(ReportFrame, PageTwoOutlinesAndClosingLines)
{
    std::ostringstream out;
    printTables(out, 0);
    EXPECT_EQ(out.str(),
              "showpage\n\n\n"
              "RESOURCESX RESOURCESY 10 1 TEXTCELL 1 () drawTable % resources table\n"
              "RESOURCESX TEXTCELL add RESOURCESY 10 PARTNERS 1 add 1 inch 1 (Available Resource "
              "Consumed) drawTable % Resources table again\n\n"
              "RESOURCESX RESOURCESY 1 (Resource:) % Resources table labels\n"
              "[ RESOURCELINE\n(Crew Training:)\n(Middecks:)\n(Launched Upmass:)\n"
              "(Stowage (ORVA only):)\n(Keep-Alive Power:)\n(Inc-Length MTL:)\n"
              "(Inc-Length Acoustics:)\n(Energy:)\n(Crew Time:) ] tableColumn\n\n"
              "NEVERX NEVERY -1 NEVERCOLUMNS TEXTCELL 0 (Never Selectable:) drawTable % Never "
              "table\n\n"
              "RUNX RUNY 8 2 TEXTCELL 0 RUNNAME drawTable % Run table\n\n"
              "RUNX RUNY 0 () % Run labels\n"
              "[ (Upmass (kg))\n(Att P/Ls (kg))\n(Middecks (MDLs))\n(Crew Time (hrs per week))\n"
              "(Crew Trng (hrs))\n(Stowage (racks))\n(Power (kW))\n(K/A Power (kW))\n"
              "(CAM Hskpg (kW)) ] tableColumn\n\n" +
                  std::string(74, '%') + "\n\n");

    std::ostringstream many;
    printTables(many, 45);
    EXPECT_NE(many.str().find("\nNEVERX NEVERY 44 NEVERCOLUMNS TEXTCELL"), std::string::npos);

    std::ostringstream footer;
    printFooter(footer);
    EXPECT_EQ(footer.str(), "newpath\nend\nshowpage\n%%EOF\n");
}

// A whole report as the run writes it, with body lines in the forms the
// report's other writers use.
struct Report {
    int bars = 3;
    int never = 2;
    std::vector<std::string> partners = {"NASA", "ESA (Europe)"};
    std::string runname = "Run (1";
};

std::string documentOf(const Report& r)
{
    Totals::partners = r.partners;
    allusage = Average();
    allusage.count = 100;
    allusage.upmass = std::numeric_limits<double>::infinity();
    allusage.crewtrng = std::numeric_limits<double>::quiet_NaN();
    averages.assign(r.partners.size(), Average());
    for (std::size_t p = 0; p < averages.size(); ++p)
        averages[p].count = 100.0 / static_cast<double>(r.partners.size());

    std::ostringstream out;
    printFile(out, r.bars, r.never, numPartners(), 7, r.runname);
    for (int i = 0; i < r.bars; ++i)
        out << i << " (RK" << i << ") " << PostScriptOut::number(100.0 - i * 100.0 / 3)
            << " drawBar\n";
    printTables(out, r.never);
    out << "NEVERX NEVERY 0 () [\n";
    for (int p = 0; p < r.never && p < 30; ++p)
        out << "(NV" << p << ")\n";
    out << "] tableColumn\n";
    if (r.never > 30) {
        out << "NEVERX TEXTCELL add NEVERY 0 () [\n";
        for (int p = 30; p < 60; ++p)
            out << (p < r.never ? "(NV" + std::to_string(p) + ")\n" : std::string("()\n"));
        out << "] tableColumn\n";
    }
    out << "RUNX TEXTCELL add RUNY 0 () [\n(900)\n(250)\n(10)\n(35)\n(100)\n(2)\n(30)\n(5)\n"
           "(1)\n] tableColumn\n\n";
    writePartnerTable(out);
    printFooter(out);
    Totals::partners.clear();
    averages.clear();
    return out.str();
}

TEST(ReportFrame, EveryShapeOfReportRendersAsTwoPages)
{
    Report withBars;
    Report noBars;
    noBars.bars = 0;
    noBars.never = 0;
    Report manyNever;
    manyNever.bars = 31;
    manyNever.never = 45;
    manyNever.partners = {};
    Report oneSlot;
    oneSlot.bars = 1;
    oneSlot.never = 31;
    oneSlot.runname = "back\\slash) and (";

    std::string dir = makeTempDir();
    int n = 0;
    for (const Report* report : {&withBars, &noBars, &manyNever, &oneSlot}) {
        std::string path = dir + "/report" + std::to_string(n++) + ".ps";
        writeFile(path, documentOf(*report));
        Rendering r = renderPostScript(path);
        EXPECT_EQ(r.status, 0) << path << "\n" << r.messages;
        EXPECT_EQ(r.pages, 2) << path << "\n" << r.messages;
        EXPECT_EQ(r.messages.find("Error"), std::string::npos) << r.messages;
    }
    removeTree(dir);
}

}  // namespace
