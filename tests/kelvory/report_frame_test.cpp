/*
 * Checks the PostScript report in two ways. The fixed frame from printFile, printTables and
 * printFooter is compared as text; then whole documents, put together by documentOf from a Report,
 * are rendered and their two pages measured against the positions in report_geometry.h. documentOf
 * fills the globals that writePartnerTable reads and clears the partner lists again, so a document
 * depends only on its Report.
 */
#include "ps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>

#include "boxbuild.h"
#include "pages.h"
#include "postscript.h"
#include "report_geometry.h"
#include "support.h"

namespace {

std::string frameOf(int numticks, int neverrows, int partners, int point, const std::string& name)
{
    std::ostringstream out;
    printFile(out, numticks, neverrows, partners, point, name);
    return out.str();
}

// Builds the expected definitions from the values that vary; the run name is given already
// escaped. The tick width is a whole line because its divisor is not always NUMTICKS. The order
// matters as much as the text: PostScript evaluates these definitions as it meets them, so
// BORDERX, for instance, needs NUMTICKS and TICKWIDTH before it.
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

TEST(ReportFrame, OpeningSectionsInOrder)
{
    // The name holds an unbalanced parenthesis and a backslash, both of which need a backslash
    // before them inside a PostScript string. For 12 bars the shared width would be 22.5 / 12 =
    // 1.875 cm, so the line after it in the document cuts it to 0.75 cm.
    std::vector<std::string> lines = linesOf(frameOf(12, 3, 2, 12, "Run (a\\b"));
    std::vector<OutlineStep> opening = outline({
        exactLines(frameHeader),
        exactLines(parameterLines("12", "/TICKWIDTH 22.5 cm NUMTICKS div def", "3", "1", "2",
                                  "Run \\(a\\\\b", "12")),
        exactLines(pageSetupLine + std::string(6, '\n')),
        {commentLines(5), procedure("drawGrid")},
        exactLines(std::string(6, '\n') + "% index name value drawbar -"),
        {commentLines(1), procedure("drawBar")},
        exactLines("\n" + drawTableComments),
        {procedure("drawTable")},
        exactLines("\n" + tableColumnComment),
        {procedure("tableColumn")},
        exactLines("\n\ndrawGrid\n\n"),
    });
    // Reaching lines.size() means that nothing follows the last step of the outline.
    EXPECT_EQ(expectOutline(lines, 0, opening), lines.size());
}

TEST(ReportFrame, NeverColumnsAndTheChartWithoutBars)
{
    // A column of never selectable racks holds 30 names, so 30 racks still fit in one and the 31st
    // opens a second.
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

TEST(ReportFrame, PageTwoOutlinesAndClosingLines)
{
    std::ostringstream out;
    // The row count given to drawTable for the never selectable table is one less than the number
    // of racks, hence -1 for none and 44 for the 45 below. The number of value columns is left to
    // the document, as PARTNERS plus one for the Total.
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
    // This showpage ends page 2; the one that printTables starts with ends page 1.
    EXPECT_EQ(footer.str(), "newpath\nend\nshowpage\n%%EOF\n");
}

// A whole report as the run writes it, with body lines in the forms the
// report's other writers use.
struct Report {
    int bars = 3;
    int never = 2;
    std::vector<std::string> partners = {"NASA", "ESA (Europe)"};
    // The unclosed parenthesis makes every default report depend on escaping: unescaped, it would
    // leave the string open and swallow the code after it.
    std::string runname = "Run (1";
};

// Bar i of the report's chart: from 100 down in equal steps, none empty.
double barValue(const Report& r, int i)
{
    // Three bars give 100, 66.7 and 33.3. The last bar is 100 / bars, so it always has a height to
    // measure. With no bars the function is not called, which keeps the division away from 0.
    return 100.0 * (r.bars - i) / r.bars;
}

// The order of the writers decides what lands on which page. The bars have to follow printFile,
// which defines drawBar, and come before printTables, whose showpage closes page 1. The partners
// are set first because numPartners and writePartnerTable depend on them.
std::string documentOf(const Report& r)
{
    Totals::partners = r.partners;
    allusage = Average();
    allusage.count = 100;
    // An infinite and a NaN percentage go into the Total column so that rendering is tried with
    // them too. Every entry is written in parentheses, as a string, so PostScript never has to
    // read inf as a number.
    allusage.upmass = std::numeric_limits<double>::infinity();
    allusage.crewtrng = std::numeric_limits<double>::quiet_NaN();
    // One entry per partner, with the count shared out equally. Without partners the list is empty
    // and the loop's division is not reached.
    averages.assign(r.partners.size(), Average());
    for (std::size_t p = 0; p < averages.size(); ++p)
        averages[p].count = 100.0 / static_cast<double>(r.partners.size());

    std::ostringstream out;
    printFile(out, r.bars, r.never, numPartners(), 7, r.runname);
    for (int i = 0; i < r.bars; ++i)
        out << i << " (RK" << i << ") " << PostScriptOut::number(barValue(r, i))
            << " drawBar\n";
    printTables(out, r.never);
    out << "NEVERX NEVERY 0 () [\n";
    // The first column stops at 30 names and is not padded, so with fewer racks it has just as
    // many entries as there are racks.
    for (int p = 0; p < r.never && p < 30; ++p)
        out << "(NV" << p << ")\n";
    out << "] tableColumn\n";
    if (r.never > 30) {
        out << "NEVERX TEXTCELL add NEVERY 0 () [\n";
        // The second column is filled up to 30 entries with empty strings. An entry's height
        // depends on how many follow it, so without the padding a lone NV30 would stand in the
        // bottom row instead of beside NV0. Names past 60 are not written; the largest report here
        // has 45.
        for (int p = 30; p < 60; ++p)
            out << (p < r.never ? "(NV" + std::to_string(p) + ")\n" : std::string("()\n"));
        out << "] tableColumn\n";
    }
    out << "RUNX TEXTCELL add RUNY 0 () [\n(900)\n(250)\n(10)\n(35)\n(100)\n(2)\n(30)\n(5)\n"
           "(1)\n] tableColumn\n\n";
    writePartnerTable(out);
    printFooter(out);
    // Cleared for the tests that follow; allusage is instead reset at the start of each call.
    Totals::partners.clear();
    averages.clear();
    return out.str();
}

TEST(ReportFrame, EveryShapeOfReportRendersAsTwoPages)
{
    // The shapes cover the branches of the document: the defaults; a chart with no bars and an
    // empty table; 31 bars, which narrows the slots, with two name columns and no partners; and a
    // single bar with 31 names, where the second column holds just one. The last run name mixes a
    // backslash with parentheses in the wrong order.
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
        // The messages are searched as well, so an error that leaves the exit status at 0 still
        // fails the test.
        EXPECT_EQ(r.messages.find("Error"), std::string::npos) << r.messages;
    }
    removeTree(dir);
}

using namespace report;

std::string reportFile(const std::string& dir, const Report& report)
{
    std::string path = dir + "/report.ps";
    writeFile(path, documentOf(report));
    return path;
}

// Each bar centred in its slot, half the slot wide, as high as its
// percentage, filled with the bar colour inside its black outline: slots
// of 0.75 cm up to 30 bars, 22.5 cm shared out beyond.
TEST(ReportPicture, BarsStandInTheirSlotsAsHighAsTheirValues)
{
    // Four bars would share out at 5.6 cm each and are held to 0.75 cm; 31 bars get 22.5 / 31 =
    // 0.726 cm, just under that limit. So both ways of setting the slot width are measured.
    for (int bars : {4, 31}) {
        Report report;
        report.bars = bars;
        std::string dir = makeTempDir();
        std::vector<PageImage> pages = renderPages(reportFile(dir, report));
        // An ASSERT, because the page is indexed right after it.
        ASSERT_EQ(pages.size(), 2u);
        const PageImage& page = pages[0];
        EXPECT_EQ(page.width(), 11 * inch);
        EXPECT_EQ(page.height(), pageHeight);

        std::vector<double> values;
        // expectBars takes the number of slots from the size of this list, so it needs one value
        // for each bar.
        for (int i = 0; i < bars; ++i)
            values.push_back(barValue(report, i));
        expectBars(page, values, std::to_string(bars) + " bars");
        removeTree(dir);
    }
}

// Page 2: the grey rows of each table, and the rows its columns fill.
TEST(ReportPicture, PageTwoTablesShadedAndFilled)
{
    // The first report keeps the two default partners and has one column of names; the second has
    // two columns of names and only the Total among the value columns.
    Report five;
    five.never = 5;
    Report twoColumns;
    twoColumns.bars = 31;
    twoColumns.never = 31;
    twoColumns.partners = {};
    // The resources table has ten entry rows, 0 to 8 of them grey in alternation. Row 10 holds the
    // headings and is left out although its number is even.
    const std::vector<int> belowTheHeader = {0, 2, 4, 6, 8};
    for (const Report* report : {&five, &twoColumns}) {
        std::string dir = makeTempDir();
        std::string path = reportFile(dir, *report);
        std::vector<PageImage> pages = renderPages(path);
        ASSERT_EQ(pages.size(), 2u);
        const PageImage& page = pages[1];
        int partners = static_cast<int>(report->partners.size());
        int neverColumns = report->never <= 30 ? 1 : 2;
        // The table hangs from a fixed distance below the resources table, so its lower edge moves
        // down with each name: 336 points for 5 names, 24 for 31.
        double neverBottom = neverY(report->never);
        std::string what = std::to_string(report->never) + " never selectable: ";

        expectGreyRows(page, {resourcesX, resourcesY, resourcesX + textCell, resourcesY + 11 * fontSize},
                       fontSize, belowTheHeader, what + "resources labels");
        expectGreyRows(page, {resourcesX + textCell, resourcesY,
                              resourcesX + textCell + (partners + 1) * numberCell,
                              resourcesY + 11 * fontSize},
                       fontSize, belowTheHeader, what + "resources values");
        std::vector<int> everySecond;
        // Five names give the grey rows 0, 2 and 4.
        for (int row = 0; row < report->never; row += 2)
            everySecond.push_back(row);
        expectGreyRows(page, {neverX, neverBottom, neverX + neverColumns * textCell,
                              neverBottom + report->never * fontSize},
                       fontSize, everySecond, what + "never selectable");
        expectGreyRows(page, {runX, runY, runX + 2 * textCell, runY + 9 * fontSize}, fontSize,
                       {0, 2, 4, 6, 8}, what + "run");

        // Each column's first entry stands in the row E - 1 from the bottom,
        // E being its number of entries: up to 30 names a column.
        std::vector<ShownText> texts = shownTexts(path, pageHeight);
        // With 5 names NV0 stands in row 4 and NV4 in row 0. With 31, NV0 stands in row 29, NV29
        // in row 0, and NV30 in row 29 of the second column, level with NV0.
        for (int p = 0; p < report->never; ++p) {
            int column = p / 30, entries = std::min(report->never, 30);
            if (column == 1)
                entries = 30;
            EXPECT_EQ(textAt(texts, 1, neverX + column * textCell + 2,
                             entryY(neverBottom, entries - 1 - p % 30)),
                      "NV" + std::to_string(p))
                << what;
        }
        // These are the values documentOf writes, from the top down; entry k therefore stands in
        // row 8 - k, as rows are counted from the bottom.
        const char* runValues[] = {"900", "250", "10", "35", "100", "2", "30", "5", "1"};
        const char* runLabels[] = {"Upmass (kg)", "Att P/Ls (kg)", "Middecks (MDLs)",
                                   "Crew Time (hrs per week)", "Crew Trng (hrs)", "Stowage (racks)",
                                   "Power (kW)", "K/A Power (kW)", "CAM Hskpg (kW)"};
        for (int k = 0; k < 9; ++k) {
            EXPECT_EQ(textAt(texts, 1, runX + 2, entryY(runY, 8 - k)), runLabels[k]) << what;
            EXPECT_EQ(textAt(texts, 1, runX + textCell + 2, entryY(runY, 8 - k)), runValues[k]) << what;
        }
        std::vector<std::string> headings = {"Total"};
        headings.insert(headings.end(), report->partners.begin(), report->partners.end());
        // The value columns are one NUMBERCELL apart: Total at 182 points, NASA at 254 and ESA at
        // 326, the 2 points being the text's inset in its cell. The headings are compared without
        // backslashes, since the page shows the string after PostScript has read the escapes.
        for (size_t p = 0; p < headings.size(); ++p) {
            double x = resourcesX + textCell + p * numberCell + 2;
            EXPECT_EQ(textAt(texts, 1, x, entryY(resourcesY, 10)), headings[p]) << what;
            // Only the presence of an entry is checked here, which catches a column that is too
            // short or shifted out of its rows.
            for (int row = 0; row < 10; ++row)
                EXPECT_NE(textAt(texts, 1, x, entryY(resourcesY, row)), "")
                    << what << headings[p] << ", row " << row;
        }
        EXPECT_EQ(textAt(texts, 1, resourcesX + 2, entryY(resourcesY, 10)), "Resource:") << what;
        // The 7 is the point that documentOf passes to printFile, reaching the page through
        // RESOURCELINE.
        EXPECT_EQ(textAt(texts, 1, resourcesX + 2, entryY(resourcesY, 9)),
                  "Press Payloads Selected (7):")
            << what;
        EXPECT_EQ(textAt(texts, 1, resourcesX + 2, entryY(resourcesY, 0)), "Crew Time:") << what;
        removeTree(dir);
    }
}

}  // namespace
