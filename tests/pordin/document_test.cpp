/*
 * Checks the PostScript document that printFile writes, first as text and then as drawn. The text
 * tests compare its lines with an expected outline, and its tableColumn procedure with the shared
 * one. The picture tests render it and look for pixels and texts at positions worked out from the
 * constants below, which repeat sizes the document itself defines. A change to TICKWIDTH,
 * TENHEIGHT, FONTSIZE or TEXTCELL therefore has to be made in the outline and in those constants
 * together.
 */
#include "pages.h"
#include "postscript.h"
#include "ps.h"
#include "support.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::string document(int ticksize, std::vector<double> datax, std::vector<double> datay)
{
    std::ostringstream out;
    printFile(out, ticksize, datax, datay);
    return out.str();
}

const std::string rule(80, '%');

TEST(RuntimeDocument, WholeDocumentInOrder)
{
    // The values cover the number format as well: 33.333333 has to appear as 33.3333 and 1234567
    // as 1.23457e+06, with six significant digits.
    std::vector<std::string> lines = linesOf(document(10, {12.5, 33.333333, 1234567.0}, {100, 250.0, 0}));
    std::vector<OutlineStep> steps = outline({
        exactLines(frameHeader),
        exactLines("/TENHEIGHT 1.5 cm def \n"
                   "/TICKWIDTH 0.75 cm def\n"
                   "/TICKSIZE 10 def % The number of hours a tick represents\n"
                   "/MAXX 28 TICKSIZE mul def % The maximum number of hours graphable\n"
                   "/NUMTICKS MAXX TICKSIZE idiv def\n"),
        exactLines(graphPlacementLines),
        exactLines("/XLABEL (Average Runtime (hours)) def\n"
                   "/YLABEL (Successful Groups (%)) def\n"
                   "/TITLE (Average Runtime) def\n"
                   "/FONTSIZE 10 def\n"
                   "/TEXTCELL 1.2 inch def\n"
                   "/NUMBERCELL 0.9 cm def\n"
                   "/DATAX\n[\n12.5\n33.3333\n1.23457e+06\n] def\n"
                   "/DATAY\n[\n100\n250\n0\n] def\n"
                   "    \n" +
                   pageSetupLine + rule),
        {commentLines(2)},
        exactLines("/pointX { TICKSIZE div TICKWIDTH mul GRIDX add } def"),
        {commentLines(2)},
        exactLines("/pointY { TENHEIGHT mul 10 div GRIDY add } def\n" + rule),
        {commentLines(5), procedure("drawGrid"), commentLines(5), procedure("drawLine")},
        exactLines("\n" + rule + "\n%%% Table functions " + std::string(60, '%') + "\n" + rule),
        exactLines(drawTableComments),
        {procedure("drawTable")},
        exactLines("\n" + tableColumnComment),
        {procedure("tableColumn")},
        exactLines("\n" + rule + "\n%%% End table functions " + std::string(56, '%') + "\n" + rule +
                   "\n% glyph functions"),
        {commentLines(5)},
        exactLines("/circle { currentpoint GS 0 360 arc fill } def\n" + rule +
                   "\n\n% Line example:\n"
                   "%128 0 128 setrgbcolor (circle) 0 [ 100 96.5 88.3 74 66 50 32 13 ] drawLine\n\n"
                   "newpath\ngsave drawGrid grestore\n\n0.5 0 0.5 setrgbcolor\n(circle)\n"
                   "DATAX DATAY\ndrawLine\n\nshowpage\n\n" +
                   rule + "\n%%% Table whatever " + std::string(61, '%') + "\n" + rule +
                   "\n\n% x y rows columns cellwidth header? title drawTable\n"
                   "2 inch\n7 inch DATAX length FONTSIZE mul sub\nDATAX length\n2\nTEXTCELL\n1\n"
                   "(Runtime data)\ndrawTable\n\n"
                   "% x y header? title columndata tableColumn\n"
                   "2 inch\n7 inch DATAX length FONTSIZE mul sub\n1\n(Runtime)\nDATAX tableColumn\n\n"
                   "2 inch TEXTCELL add\n7 inch DATAY length FONTSIZE mul sub\n1\n(Successful)\n"
                   "DATAY tableColumn\nshowpage\nend\n%%EOF\n"),
    });
    // The outline has to account for everything but the last line, which is the empty one after
    // %%EOF.
    EXPECT_EQ(expectOutline(lines, 0, steps), lines.size() - 1);
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(document(4, {0}, {0}).substr(document(4, {0}, {0}).size() - 7), "%%EOF\n\n");
}

// The frame's tableColumn with one change: each entry goes through a
// 20-character string, so that a column may hold numbers.
TEST(RuntimeDocument, TableColumnShowsEntriesThroughAString)
{
    std::vector<std::string> own = procedureLines(linesOf(document(4, {0}, {0})), "tableColumn");
    std::vector<std::string> frame = procedureLines(linesOf(written(writeTableColumn)), "tableColumn");
    ASSERT_FALSE(own.empty());
    ASSERT_EQ(own.size(), frame.size());
    // The count is needed as well as the two comparisons: with identical procedures the loop would
    // compare nothing and pass.
    int changed = 0;
    for (size_t n = 0; n < own.size(); ++n) {
        if (own[n] == frame[n])
            continue;
        ++changed;
        EXPECT_EQ(own[n], "    columndata n get 20 string cvs show");
        EXPECT_EQ(frame[n], "    columndata n get show");
    }
    EXPECT_EQ(changed, 1);
}

// Writes to the same file name at each call, so a second call in one directory replaces the first
// document. The 2 is the expected page count, the graph and then the tables.
void render(const std::string& doc, const std::string& dir, std::string& shown)
{
    writeFile(dir + "/runtime.ps", doc);
    expectCleanRendering(dir + "/runtime.ps", 2);
    shown = postScriptText(dir + "/runtime.ps");
}

TEST(RuntimeDocument, RendersTickLabelsAndTable)
{
    std::string dir = makeTempDir();
    std::string shown;
    render(document(10, {12.5, 140, 300}, {90, 33.333333, 5}), dir, shown);
    // Each search starts where the last label was found, so the labels must come in this order:
    // tick labels, axis label, then the table row by row. A missing label sets at to npos, and the
    // searches after it fail too.
    size_t at = 0;
    for (const char* label : {"40", "80", "120", "160", "200", "240", "280", "Average Runtime (hours)",
                              "Runtime data", "Runtime", "Successful", "12.5", "90", "140", "33.3333"}) {
        at = shown.find(label, at);
        EXPECT_NE(at, std::string::npos) << label << " in\n" << shown;
    }

    // The single point of an empty result: one circle at the origin.
    render(document(1, {0}, {0}), dir, shown);
    EXPECT_NE(shown.find("Runtime data"), std::string::npos) << shown;
    removeTree(dir);
}

// The graph's geometry as the document defines it, in points: 28 tick
// intervals of 0.75 cm, ten bands of 1.5 cm, centred on the landscape page.
const double tenHeight = 1.5 * cm;
const double tickWidth = 0.75 * cm;
const int numTicks = 28;
const double buffer = 0.75 * inch;
// Half of the 11 inch page width, less half the grid (28 * 0.75 cm / 2 = 10.5 cm) and the buffer.
// gridX adds the buffer back, so the grid itself is what is centred.
const double borderX = 5.5 * inch - numTicks * tickWidth / 2 - buffer;
const double borderY = 4.25 * inch - tenHeight * 5 - buffer;
const double gridX = borderX + buffer;
const double gridY = borderY + buffer;
const double pageHeight = 8.5 * inch;
const double fontSize = 10;
const double textCell = 1.2 * inch;

// Hours and percentages whose segments all stay within 20 degrees of
// level, so that no segment crosses a circle's diagonal corners; the last
// point lies beyond the grid's end at 280 hours.
struct Fixture {
    int ticksize;
    std::vector<double> hours, percents;
};
// The first segment runs 46.5 hours, or 3.49 cm, to the right and 6 percent, or 0.9 cm, down:
// about 14.5 degrees. The second fixture has one point and so no segment.
const Fixture fixtures[] = {
    {10, {4, 50.5, 95, 150, 205, 262, 300}, {92, 86, 79, 73, 66, 58, 55}},
    {1, {0}, {0}},
};

TEST(RuntimePicture, PointsAtTheirHoursAndPercentTickLabelsAtMultiplesOfTheTickSize)
{
    const Colour purple = rgb(0.5, 0, 0.5);
    for (const Fixture& f : fixtures) {
        std::string dir = makeTempDir();
        std::string path = dir + "/runtime.ps";
        writeFile(path, document(f.ticksize, f.hours, f.percents));
        std::vector<PageImage> pages = renderPages(path);
        ASSERT_EQ(pages.size(), 2u);
        const PageImage& page = pages[0];
        // The same sums as the document's pointX and pointY: at 10 hours a tick, 50.5 hours lie
        // 5.05 * 0.75 = 3.79 cm right of gridX, and 86 percent lie 12.9 cm above gridY.
        auto pointX = [&](double hours) { return hours / f.ticksize * tickWidth + gridX; };
        auto pointY = [](double percent) { return percent * tenHeight / 10 + gridY; };

        for (size_t n = 0; n < f.hours.size(); ++n) {
            EXPECT_TRUE(markAt(page, purple, pointX(f.hours[n]), pointY(f.percents[n])))
                << "tick size " << f.ticksize << ": point " << n;
            if (n + 1 < f.hours.size()) {
                // Both mappings are linear, so the mean of two neighbouring points lies on the
                // segment joining them.
                EXPECT_TRUE(near(page.at(pointX((f.hours[n] + f.hours[n + 1]) / 2),
                                         pointY((f.percents[n] + f.percents[n + 1]) / 2)),
                                 purple))
                    << "tick size " << f.ticksize << ": between points " << n << " and " << n + 1;
            }
        }

        // 29 marks hanging 0.1 cm from the 50 % line; every fourth labelled.
        const double middle = gridY + 5 * tenHeight;
        for (int k = 0; k <= numTicks; ++k) {
            // A point 1.5 below the line is inside a mark, since 0.1 cm is about 2.8 points.
            EXPECT_TRUE(near(page.at(gridX + k * tickWidth, middle - 1.5), black)) << "mark " << k;
            if (k < numTicks) {
                EXPECT_TRUE(near(page.at(gridX + (k + 0.5) * tickWidth, middle - 1.5), white))
                    << "between marks " << k << " and " << k + 1;
            }
        }
        std::vector<ShownText> texts = shownTexts(path, pageHeight);
        // Tick size 10 gives the labels 40, 80 and so on up to 280, and tick size 1 gives 4, 8 and
        // so on up to 28.
        for (int k = 4; k <= numTicks; k += 4) {
            std::string label = std::to_string(k * f.ticksize);
            ShownText shown = findText(texts, 0, label);
            EXPECT_NEAR(shown.x + shown.width / 2, gridX + k * tickWidth, 1.5) << label;
            EXPECT_NEAR(shown.y, middle - 0.3 * cm, 1) << label;
        }
        removeTree(dir);
    }
}

// Page 2: a header row and one row per pair, the hours on the left and the
// percentages on the right, every second row from the bottom grey but the
// header.
TEST(RuntimePicture, TableRowsAndShading)
{
    const Fixture& f = fixtures[0];
    const int n = static_cast<int>(f.hours.size());
    std::string dir = makeTempDir();
    std::string path = dir + "/runtime.ps";
    writeFile(path, document(f.ticksize, f.hours, f.percents));
    std::vector<ShownText> texts = shownTexts(path, pageHeight);
    // top is the lower edge of the header row. The document places the table's origin at 7 inch
    // less one font size per pair, so the body grows downwards from here as pairs are added.
    const double x = 2 * inch, top = 7 * inch;
    for (int k = 0; k < n; ++k) {
        for (const auto& column : {std::make_pair(x, f.hours[k]), std::make_pair(x + textCell, f.percents[k])}) {
            // The fourteen values of this fixture all differ, so a text identifies its cell.
            std::string value = PostScriptOut::number(column.second);
            ShownText shown = findText(texts, 1, value);
            EXPECT_NEAR(shown.x, column.first + 2, 1) << value;
            // Text sits 2 points above the bottom of its row: the first pair has its row from 494
            // to 504 and its baseline at 496.
            EXPECT_NEAR(shown.y, top - (k + 1) * fontSize + 2, 1) << value;
        }
    }
    for (const auto& heading : {std::make_pair(x, "Runtime"), std::make_pair(x + textCell, "Successful")}) {
        ShownText shown = findText(texts, 1, heading.second);
        EXPECT_NEAR(shown.x, heading.first + 2, 1) << heading.second;
        EXPECT_NEAR(shown.y, top + 2, 1) << heading.second;
    }
    // The title is centred over both columns, so its middle is the border between them, and it
    // stands one row above the header.
    ShownText title = findText(texts, 1, "Runtime data");
    EXPECT_NEAR(title.x + title.width / 2, x + textCell, 1.5);
    EXPECT_NEAR(title.y, top + fontSize + 2, 1);

    std::vector<PageImage> pages = renderPages(path);
    ASSERT_EQ(pages.size(), 2u);
    // The box covers seven body rows and the header, 80 points in height. Rows count from the
    // bottom, so the header is row 7 and not among the grey ones.
    expectGreyRows(pages[1], {x, top - n * fontSize, x + 2 * textCell, top + fontSize}, fontSize,
                   {0, 2, 4, 6}, "runtime table");
    removeTree(dir);
}

}  // namespace
