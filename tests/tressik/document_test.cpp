#include "pages.h"
#include "postscript.h"
#include "ps.h"
#include "support.h"
#include "tressik.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(DrawLine, WritesColourGlyphAndPointsWithTwoBlanksBeforeTheBracket)
{
    // Values carry six significant digits, so 33.333333 becomes 33.3333. Each value is followed by
    // a blank and the bracket brings its own, which makes two.
    EXPECT_EQ(written([](std::ostream& out) { drawLine(out, "0.5 0 1", "square", {100, 33.333333, 12.5}); }),
              "0.5 0 1 setrgbcolor (square) 0 [ 100 33.3333 12.5  ] drawLine\n\n");
    // An opening parenthesis in the glyph name is escaped so that the PostScript string stays
    // balanced, and a value with seven integer digits switches to exponent form.
    EXPECT_EQ(written([](std::ostream& out) { drawLine(out, "0 0 0", "a(b", {1234567.0}); }),
              "0 0 0 setrgbcolor (a\\(b) 0 [ 1.23457e+06  ] drawLine\n\n");
}

TEST(DrawRow, WritesRowNumberFromOneAndValuesAsStrings)
{
    // The row index counts from zero while the printed multiplier counts from one: index 0 gives 1
    // FONTSIZE mul and index 16 below gives 17, placing each row one font size lower than the one
    // before.
    EXPECT_EQ(written([](std::ostream& out) { drawRow(out, 0, {100, 50}); }),
              "0.5 inch TEXTCELL add 7 inch 1 FONTSIZE mul sub NUMBERCELL\n"
              "[ (100) (50) ]\n"
              "tableRow\n\n");
    EXPECT_EQ(written([](std::ostream& out) { drawRow(out, 16, {33.333333}); }),
              "0.5 inch TEXTCELL add 7 inch 17 FONTSIZE mul sub NUMBERCELL\n"
              "[ (33.3333) ]\n"
              "tableRow\n\n");
}

// Fifteen labels, matching the 15 in the table's vertical position. The row count is written as 14
// because drawTable adds a further row for column headers.
const char* const fixedLabelColumn =
    " (Any exceeded)\n (Crew training)\n (Crewtime)\n (Upmass)\n (Keepalive power)\n"
    " (Stowage)\n (Middecks)\n (Energy)\n (Crew-tended energy)\n (Acoustics)\n"
    " (C.T. acoustics)\n (MTL)\n (Crew-tended MTL)\n (LTL)\n (Crew-tended LTL)\n";

// The middle line is 19 characters of text and 61 percent signs, so it is as wide as the
// 80-character rules around it.
const std::string tableBanner =
    std::string(80, '%') + "\n%%% Table whatever " + std::string(61, '%') + "\n" +
    std::string(80, '%') + "\n\n";

TEST(PrintTable, FifteenRowsWithoutExtraResources)
{
    // Three blocks are expected in turn: the number grid right of the label column, the one-column
    // label grid, and the label text. The first block indents some of its lines by one blank and
    // the others do not, and the comparison is exact about that.
    EXPECT_EQ(written([](std::ostream& out) { printTable(out, 5, {}); }),
              tableBanner +
                  "0.5 inch TEXTCELL add %x\n 7 inch 15 0 add FONTSIZE mul sub %y\n 14 0 add %rows\n"
                  "5 %columns\n NUMBERCELL %cellwidth\n0 %header\n() %title\n drawTable\n\n"
                  "0.5 inch %x\n7 inch 15 0 add FONTSIZE mul sub %y\n14 0 add %rows\n1 %columns\n"
                  "TEXTCELL %cellwidth\n0 %header\n() %title\ndrawTable\n\n"
                  "0.5 inch %x\n7 inch 15 0 add FONTSIZE mul sub %y\n0 %header\n() %title\n"
                  "[ %columndata\n" +
                  fixedLabelColumn + "] tableColumn\n\n");
}

TEST(PrintTable, ExtraResourcesFollowTheFixedLabelsEscaped)
{
    // Three extra names turn the counts into 15 3 add and 14 3 add. The names cover a plain label,
    // one with parentheses and a backslash that need escaping, and an empty one that must still
    // take up a row as ().
    std::string text = written([](std::ostream& out) { printTable(out, 37, {"Radiation", "Data (b)\\s", ""}); });
    // The leading blanks tell the number grid from the label grid, whose lines are searched for
    // separately below without them.
    EXPECT_NE(text.find(" 7 inch 15 3 add FONTSIZE mul sub %y\n 14 3 add %rows\n37 %columns\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n7 inch 15 3 add FONTSIZE mul sub %y\n14 3 add %rows\n1 %columns\n"),
              std::string::npos);
    EXPECT_NE(text.find(std::string(fixedLabelColumn) + " (Radiation)\n (Data \\(b\\)\\\\s)\n ()\n] tableColumn\n\n"),
              std::string::npos);
}

TEST(PageEnds, FooterAndClosing)
{
    // The first footer draws the grid and ends page 1 but leaves the dictionary open, since the
    // table page still uses its definitions; only the table footer closes it with end.
    EXPECT_EQ(written(printFooter), "newpath\ndrawGrid\nshowpage\n");
    EXPECT_EQ(written(printTableFooter), "\nshowpage\nend\n%%EOF\n");
}

TEST(Prologue, SectionsInOrder)
{
    std::vector<std::string> lines = linesOf(written(printFile));
    const std::string rule(80, '%');
    // Constants and one-line procedures are compared exactly, down to the blank after "1.5 cm
    // def". Longer procedures are checked by name and position, and explanatory comments only by
    // their number, so both can be reworded without breaking the test.
    std::vector<OutlineStep> prologue = outline({
        exactLines(frameHeader),
        exactLines("/TENHEIGHT 1.5 cm def \n"
                   "/NUMTICKS 37 def\n"
                   "/TICKWIDTH 0.5 cm def\n"),
        exactLines(graphPlacementLines),
        exactLines("/XLABEL (Number of Racks Selected) def\n"
                   "/YLABEL (Successful Groups (%)) def\n"
                   "/TITLE (Increment-Length Resources) def\n"
                   "/FONTSIZE 10 def\n"
                   "/TEXTCELL 1.2 inch def\n"
                   "/NUMBERCELL 0.25 inch def\n"),
        exactLines(pageSetupLine + rule),
        {commentLines(2)},
        exactLines("/pointX { TICKWIDTH mul GRIDX add TICKWIDTH 2 div add } def"),
        {commentLines(2)},
        exactLines("/pointY { TENHEIGHT mul 10 div GRIDY add } def\n" + rule),
        {commentLines(5), procedure("drawGrid"), commentLines(4), procedure("drawLine"),
         commentLines(3), procedure("drawLabel")},
        exactLines(rule + "\n%%% Table functions " + std::string(60, '%') + "\n" + rule),
        exactLines(drawTableComments),
        {procedure("drawTable")},
        exactLines("\n" + tableColumnComment),
        {procedure("tableColumn")},
        exactLines("\n% x y cellwidth rowdata tableRow"),
        {procedure("tableRow")},
        exactLines("\n" + rule + "\n%%% End table functions " + std::string(56, '%') + "\n" + rule +
                   "\n% glyph functions"),
        {commentLines(5)},
        exactLines("/circle { currentpoint GS 0 360 arc fill } def"),
        {procedure("cross"), procedure("plus"), procedure("square"), procedure("diamond"),
         procedure("asterisk"), procedure("underscore"), procedure("triangle")},
        exactLines("/smallcircle { 0.7 0.7 scale circle } def\n"
                   "/smallsquare { 0.7 0.7 scale square } def\n"
                   "/smalldiamond { 0.7 0.7 scale diamond } def\n"
                   "/smallasterisk { 0.7 0.7 scale asterisk } def\n" +
                   rule + "\n% Line example:\n"
                   "%128 0 128 setrgbcolor (circle) 0 [ 100 96.5 88.3 74 66 50 32 13 ] drawLine"),
    });
    // An index equal to the number of lines shows that nothing follows the outline. After a
    // mismatch expectOutline stops early, so this comparison normally fails as well.
    EXPECT_EQ(expectOutline(lines, 0, prologue), lines.size());

    // The two glyphs whose operands are stated.
    std::vector<std::string> asterisk = procedureLines(lines, "asterisk");
    std::vector<std::string> triangle = procedureLines(lines, "triangle");
    // Both definitions must fit on one line, because the checks below look only at element 0; the
    // assertion also keeps that index valid if a definition was not found.
    ASSERT_EQ(asterisk.size(), 1u);
    ASSERT_EQ(triangle.size(), 1u);
    EXPECT_NE(asterisk[0].find(" 0 45 135 "), std::string::npos) << asterisk[0];
    EXPECT_EQ(triangle[0].rfind("/triangle { 2 2 scale ", 0), 0u) << triangle[0];

    // The lookup has to accept each glyph the prologue defines, yet reject a PostScript operator
    // such as show and a name that differs only in case.
    for (const char* glyph : {"circle", "cross", "plus", "square", "diamond", "asterisk",
                              "underscore", "triangle", "smallcircle", "smallsquare",
                              "smalldiamond", "smallasterisk"})
        EXPECT_TRUE(isGlyph(glyph)) << glyph;
    EXPECT_FALSE(isGlyph("show"));
    EXPECT_FALSE(isGlyph("Circle"));
}

// Every glyph, a long line, labels and a table with extra rows through a
// real interpreter.
using Document = InTempDir<>;

TEST_F(Document, RendersTwoPagesWithoutErrors)
{
    std::vector<Line> lines;
    std::ostringstream doc;
    printFile(doc);
    const char* glyphs[] = {"circle", "cross", "plus", "square", "diamond", "asterisk",
                            "underscore", "triangle", "smallcircle", "smallsquare",
                            "smalldiamond", "smallasterisk"};
    int n = 0;
    for (const char* glyph : glyphs) {
        std::vector<double> points;
        for (int x = 0; x < 40; ++x)
            points.push_back(100 - x * (n + 1) * 0.25);
        lines.push_back(Line(points, std::string("Line (") + glyph + ") \\"));
        drawLine(doc, "0.773 1 0.886", glyph, points);
        ++n;
    }
    doc << "0 0 0 setrgbcolor\n";
    placeLabels(doc, sortLines(lines));
    printFooter(doc);
    printTable(doc, 40, {"One (", "Two )"});
    for (size_t row = 0; row < lines.size(); ++row)
        drawRow(doc, static_cast<int>(row), lines[row].points);
    printTableFooter(doc);

    writeFile(dir + "/graph.ps", doc.str());
    expectCleanRendering(dir + "/graph.ps", 2);
}

// The graph's geometry as the document defines it, in points: 37 cells
// of 0.5 cm, ten bands of 1.5 cm, the grid centred on the landscape page.
const double tenHeight = 1.5 * cm;
const int numTicks = 37;
const double tickWidth = 0.5 * cm;
const double buffer = 0.75 * inch;
const double borderX = 5.5 * inch - numTicks * tickWidth / 2 - buffer;
const double borderY = 4.25 * inch - tenHeight * 5 - buffer;
const double gridX = borderX + buffer;
const double gridY = borderY + buffer;
const double fontSize = 10;
const double textCell = 1.2 * inch;
const double numberCell = 0.25 * inch;
const double pageHeight = 8.5 * inch;

// Gives the centre of a cell, counted from zero. Fractions are allowed: pointX(0.5) lies on the
// border between cells 0 and 1.
double pointX(double cell)
{
    return cell * tickWidth + gridX + tickWidth / 2;
}

// Ten percentage points make one band, so 100 lands ten bands above gridY.
double pointY(double percent)
{
    return percent * tenHeight / 10 + gridY;
}

// A graph document written by the writers, with body lines of its own.
std::string graphFile(const std::string& dir, const std::string& body, int numpoints,
                      const std::vector<std::string>& sumnames,
                      const std::vector<std::vector<double>>& rows)
{
    // The order is fixed: body uses procedures that printFile defines and must come before the
    // showpage in printFooter, and drawRow's output belongs to the page that printTable begins.
    std::ostringstream doc;
    printFile(doc);
    doc << body;
    printFooter(doc);
    printTable(doc, numpoints, sumnames);
    for (size_t row = 0; row < rows.size(); ++row)
        drawRow(doc, static_cast<int>(row), rows[row]);
    printTableFooter(doc);
    std::string path = dir + "/graph.ps";
    writeFile(path, doc.str());
    return path;
}

using GraphPicture = InTempDir<>;

// Three lines over all 37 cells, each step level, of one percentage point
// or of ten and more, so that no line crosses a glyph's corners; no point
// near a grid line or the tick labels. Two labels away from the lines.
TEST_F(GraphPicture, GlyphsAtEveryPointAndLabelsAtTheirPoints)
{
    struct Drawn {
        const char* colour;
        Colour painted;
        const char* glyph;
        std::vector<double> points;
    };
    std::vector<Drawn> lines = {
        {"1 0 0", rgb(1, 0, 0), "square", {}},
        {"0 0.6 0", rgb(0, 0.6, 0), "circle", {}},
        {"0 0 1", rgb(0, 0, 1), "square", {}},
    };
    for (int x = 0; x < numTicks; ++x) {
        lines[0].points.push_back(x % 2 ? 82 : 92);
        lines[1].points.push_back(63 + x % 2);
        lines[2].points.push_back(x <= 18 ? 23 : 38);
    }
    struct Label {
        int cell;
        double percent;
        std::string text;
    };
    const Label labels[] = {{5, 72.5, "Upmass"}, {20, 33.5, "Crew (T)"}};

    std::ostringstream body;
    for (const Drawn& line : lines)
        drawLine(body, line.colour, line.glyph, line.points);
    body << "0 0 0 setrgbcolor\n5 72.5 (Upmass) drawLabel\n20 33.5 (Crew \\(T\\)) drawLabel\n";
    std::string path = graphFile(dir, body.str(), numTicks, {}, {});
    std::vector<PageImage> pages = renderPages(path);
    ASSERT_EQ(pages.size(), 2u);
    const PageImage& page = pages[0];
    EXPECT_EQ(page.width(), 11 * inch);
    EXPECT_EQ(page.height(), pageHeight);

    for (const Drawn& line : lines) {
        const std::vector<double>& p = line.points;
        for (size_t x = 0; x < p.size(); ++x) {
            EXPECT_TRUE(markAt(page, line.painted, pointX(x), pointY(p[x])))
                << line.colour << " line, point " << x << " at " << p[x];
            if (x + 1 < p.size()) {
                EXPECT_TRUE(near(page.at(pointX(x + 0.5), pointY((p[x] + p[x + 1]) / 2)),
                                 line.painted))
                    << line.colour << " line, between points " << x << " and " << x + 1;
            }
        }
        EXPECT_FALSE(markAt(page, line.painted, pointX(p.size()), pointY(p.back())))
            << line.colour << " line: a glyph after its last point";
    }

    std::vector<ShownText> texts = shownTexts(path, pageHeight);
    for (const Label& label : labels) {
        double x = pointX(label.cell), y = pointY(label.percent);
        for (double along : {0.5, 9.0, 18.0, 27.0, 35.5})
            EXPECT_TRUE(near(page.at(x + along, y), black)) << label.text << " leader at " << along;
        for (const auto& off : {std::make_pair(-1.5, 0.0), std::make_pair(37.5, 0.0),
                                std::make_pair(18.0, 2.0), std::make_pair(18.0, -2.0)})
            EXPECT_TRUE(near(page.at(x + off.first, y + off.second), white))
                << label.text << " beside its leader at " << off.first << ", " << off.second;
        ShownText shown = findText(texts, 0, label.text);
        EXPECT_NEAR(shown.x, x + 0.6 * inch, 1) << label.text;
        EXPECT_NEAR(shown.y, y - 3, 1) << label.text;
    }
}

// Each glyph alone at a point: where it paints and where it must not, as
// offsets in points from the point (GS is 3 points).
TEST_F(GraphPicture, GlyphsPaintTheirShapes)
{
    struct Shape {
        const char* glyph;
        std::vector<std::pair<double, double>> painted, clear;
    };
    const std::vector<std::pair<double, double>> corners22 = {{-2.2, -2.2}, {-2.2, 2.2}, {2.2, -2.2}, {2.2, 2.2}};
    const Shape shapes[] = {
        {"circle", {{0, 0}, {2.2, 0}, {-2.2, 0}, {0, 2.2}, {0, -2.2}},
         {{3.8, 0}, {0, -3.8}, {2.7, 2.7}, {-2.7, -2.7}}},
        {"cross", {{0, 0}, {2, 2}, {-2, 2}, {2, -2}, {-2, -2}},
         {{2, 0}, {-2, 0}, {0, 2}, {0, -2}, {4, 4}, {-4, -4}}},
        {"plus", {{0, 0}, {2.5, 0}, {-2.5, 0}, {0, 2.5}, {0, -2.5}},
         {{2, 2}, {-2, -2}, {4, 0}, {0, -4}}},
        {"square", corners22, {{3.8, 0}, {-3.8, 0}, {0, 3.8}, {0, -3.8}}},
        {"diamond", {{0, 0}, {2.2, 0}, {-2.2, 0}, {0, 2.2}, {0, -2.2}},
         {{2.1, 2.1}, {-2.1, -2.1}, {2.1, -2.1}, {3.8, 0}, {0, -3.8}}},
        {"asterisk", {{2.5, 0}, {-2.5, 0}, {0, 2.5}, {0, -2.5}, {1.8, 1.8}, {-1.8, 1.8}},
         {{4, 0}, {0, 4}, {3.2, 3.2}}},
        {"underscore", {{0, 0}, {1, 0}, {-1, 0}}, {{2.5, 0}, {-2.5, 0}, {0, 1.5}, {0, -1.5}}},
        {"triangle", {{0, -2.2}, {1.8, -2.2}, {-1.8, -2.2}, {0, 1}},
         {{0, 3.2}, {2, 1}, {-2, 1}, {0, -3.8}}},
        {"smallcircle", {{0, 1.3}, {0, -1.3}, {1.3, 0}, {-1.3, 0}},
         {{0, 2.9}, {0, -2.9}, {2.9, 0}, {-2.9, 0}}},
        {"smallsquare", {{1.3, 1.3}, {-1.3, -1.3}, {1.3, -1.3}, {-1.3, 1.3}},
         {{2.9, 0}, {0, 2.9}, {2.5, 2.5}}},
        {"smalldiamond", {{1.3, 0}, {-1.3, 0}, {0, 1.3}, {0, -1.3}},
         {{1.6, 1.6}, {-1.6, -1.6}, {2.9, 0}, {0, -2.9}}},
        {"smallasterisk", {{1.4, 0}, {0, 1.4}, {1, 1}, {-1, 1}}, {{2.9, 0}, {0, 2.9}, {2.4, 2.4}}},
    };
    // One point each in cell 0, apart from each other and from the grid.
    const double percents[] = {4, 12, 18, 24, 32, 38, 56, 62, 68, 76, 84, 92};
    std::ostringstream body;
    int n = 0;
    for (const Shape& shape : shapes)
        drawLine(body, "0 0 1", shape.glyph, {percents[n++]});
    body << "0 0 0 setrgbcolor\n";
    std::vector<PageImage> pages = renderPages(graphFile(dir, body.str(), 1, {}, {}));
    ASSERT_EQ(pages.size(), 2u);
    n = 0;
    for (const Shape& shape : shapes) {
        double x = pointX(0), y = pointY(percents[n++]);
        for (const auto& at : shape.painted)
            EXPECT_TRUE(near(pages[0].at(x + at.first, y + at.second), rgb(0, 0, 1)))
                << shape.glyph << " does not paint " << at.first << ", " << at.second;
        for (const auto& at : shape.clear)
            EXPECT_TRUE(near(pages[0].at(x + at.first, y + at.second), white))
                << shape.glyph << " paints " << at.first << ", " << at.second;
    }
}

// The x axis: the selection sizes 1 to 37 as page 1 shows them, each
// centred in its cell just below the 50 % line, and no other number there.
TEST_F(GraphPicture, TickLabelsOneToThirtySevenCentredInTheirCells)
{
    std::vector<ShownText> texts = shownTexts(graphFile(dir, "", numTicks, {}, {}), pageHeight);
    std::vector<ShownText> numbers;
    for (const ShownText& shown : texts)
        if (shown.page == 0 && shown.text.find_first_not_of("0123456789") == std::string::npos)
            numbers.push_back(shown);
    ASSERT_EQ(numbers.size(), std::size_t(numTicks));
    const double middle = gridY + 5 * tenHeight;
    for (int cell = 0; cell < numTicks; ++cell) {
        const ShownText& shown = numbers[cell];
        EXPECT_EQ(shown.text, std::to_string(cell + 1)) << "cell " << cell;
        EXPECT_NEAR(shown.x + shown.width / 2, pointX(cell), 1) << shown.text;
        EXPECT_NEAR(shown.y, middle - 0.3 * cm, 1) << shown.text;
    }
}

// Page 2: 15 fixed rows and one extra, four cells each; value i + n / 10
// in row i, cell n.
TEST_F(GraphPicture, TableRowsCellsAndShading)
{
    const int cells = 4;
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 16; ++i) {
        rows.emplace_back();
        for (int n = 0; n < cells; ++n)
            rows.back().push_back(i + n / 10.0);
    }
    std::string path = graphFile(dir, "", cells, {"Radiation"}, rows);
    std::vector<ShownText> texts = shownTexts(path, pageHeight);
    const double top = 7 * inch, left = 0.5 * inch;
    const char* labels[] = {"Any exceeded", "Crew training", "Crewtime", "Upmass",
                            "Keepalive power", "Stowage", "Middecks", "Energy",
                            "Crew-tended energy", "Acoustics", "C.T. acoustics", "MTL",
                            "Crew-tended MTL", "LTL", "Crew-tended LTL", "Radiation"};
    for (int i = 0; i < 16; ++i) {
        double lower = top - (i + 1) * fontSize;
        ShownText label = findText(texts, 1, labels[i]);
        EXPECT_NEAR(label.x, left + 2, 1) << labels[i];
        EXPECT_NEAR(label.y, lower + 2, 1) << labels[i];
        for (int n = 0; n < cells; ++n) {
            std::string value = PostScriptOut::number(rows[i][n]);
            ShownText cell = findText(texts, 1, value);
            EXPECT_NEAR(cell.x, left + textCell + n * numberCell + 1, 1) << value;
            EXPECT_NEAR(cell.y, lower + 1, 1) << value;
        }
    }

    std::vector<PageImage> pages = renderPages(path);
    ASSERT_EQ(pages.size(), 2u);
    const double bottom = top - 16 * fontSize;
    const std::vector<int> everySecond = {0, 2, 4, 6, 8, 10, 12, 14};
    expectGreyRows(pages[1], {left, bottom, left + textCell, top}, fontSize, everySecond,
                   "label grid");
    expectGreyRows(pages[1], {left + textCell, bottom, left + textCell + cells * numberCell, top},
                   fontSize, everySecond, "number grid");
}

}  // namespace
