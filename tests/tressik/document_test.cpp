#include "ps.h"
#include "support.h"
#include "tressik.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Index of the first line equal to wanted at or after from; fails when none.
size_t lineAfter(const std::vector<std::string>& lines, const std::string& wanted, size_t from)
{
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i] == wanted)
            return i;
    ADD_FAILURE() << "no line \"" << wanted << "\" after line " << from;
    return lines.size();
}

TEST(DrawLine, WritesColourGlyphAndPointsWithTwoBlanksBeforeTheBracket)
{
    EXPECT_EQ(written([](std::ostream& out) { drawLine(out, "0.5 0 1", "square", {100, 33.333333, 12.5}); }),
              "0.5 0 1 setrgbcolor (square) 0 [ 100 33.3333 12.5  ] drawLine\n\n");
    EXPECT_EQ(written([](std::ostream& out) { drawLine(out, "0 0 0", "a(b", {1234567.0}); }),
              "0 0 0 setrgbcolor (a\\(b) 0 [ 1.23457e+06  ] drawLine\n\n");
}

TEST(DrawRow, WritesRowNumberFromOneAndValuesAsStrings)
{
    EXPECT_EQ(written([](std::ostream& out) { drawRow(out, 0, {100, 50}); }),
              "0.5 inch TEXTCELL add 7 inch 1 FONTSIZE mul sub NUMBERCELL\n"
              "[ (100) (50) ]\n"
              "tableRow\n\n");
    EXPECT_EQ(written([](std::ostream& out) { drawRow(out, 16, {33.333333}); }),
              "0.5 inch TEXTCELL add 7 inch 17 FONTSIZE mul sub NUMBERCELL\n"
              "[ (33.3333) ]\n"
              "tableRow\n\n");
}

const char* const fixedLabelColumn =
    " (Any exceeded)\n (Crew training)\n (Crewtime)\n (Upmass)\n (Keepalive power)\n"
    " (Stowage)\n (Middecks)\n (Energy)\n (Crew-tended energy)\n (Acoustics)\n"
    " (C.T. acoustics)\n (MTL)\n (Crew-tended MTL)\n (LTL)\n (Crew-tended LTL)\n";

const std::string tableBanner =
    std::string(80, '%') + "\n%%% Table whatever " + std::string(61, '%') + "\n" +
    std::string(80, '%') + "\n\n";

TEST(PrintTable, FifteenRowsWithoutExtraResources)
{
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
    std::string text = written([](std::ostream& out) { printTable(out, 37, {"Radiation", "Data (b)\\s", ""}); });
    EXPECT_NE(text.find(" 7 inch 15 3 add FONTSIZE mul sub %y\n 14 3 add %rows\n37 %columns\n"),
              std::string::npos);
    EXPECT_NE(text.find("\n7 inch 15 3 add FONTSIZE mul sub %y\n14 3 add %rows\n1 %columns\n"),
              std::string::npos);
    EXPECT_NE(text.find(std::string(fixedLabelColumn) + " (Radiation)\n (Data \\(b\\)\\\\s)\n ()\n] tableColumn\n\n"),
              std::string::npos);
}

TEST(PageEnds, FooterAndClosing)
{
    EXPECT_EQ(written(printFooter), "newpath\ndrawGrid\nshowpage\n");
    EXPECT_EQ(written(printTableFooter), "\nshowpage\nend\n%%EOF\n");
}

TEST(Prologue, SectionsInOrder)
{
    std::vector<std::string> lines = linesOf(written(printFile));
    const std::string rule(80, '%');
    std::vector<std::string> header = {
        "%!PS-Adobe-3.0 EPSF-3.0", "%%BoundingBox: 0 0 595 842", "%%Title: increment.ps",
        "%%Creator: Wendrake", "%%CreationDate: Wed Aug 11 15:54:27 2004", "%%EndComments",
        "64 dict begin", "/inch {72 mul} def", "/cm {28.34 mul} def", rule,
        "/TENHEIGHT 1.5 cm def ", "/NUMTICKS 37 def", "/TICKWIDTH 0.5 cm def",
        "/BUFFER 0.75 inch def", "/BORDERX 5.5 inch NUMTICKS TICKWIDTH mul 2 div sub BUFFER sub def",
        "/BORDERY 4.25 inch TENHEIGHT 5 mul sub BUFFER sub def", "/GRIDX BORDERX BUFFER add def",
        "/GRIDY BORDERY BUFFER add def", "/GS 3 def % standard dimension of the glyphs in points.",
        "/XLABEL (Number of Racks Selected) def", "/YLABEL (Successful Groups (%)) def",
        "/TITLE (Increment-Length Resources) def", "/FONTSIZE 10 def", "/TEXTCELL 1.2 inch def",
        "/NUMBERCELL 0.25 inch def", "<< /PageSize [11 inch 8.5 inch] >> setpagedevice", rule};
    ASSERT_GE(lines.size(), header.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + header.size()), header);

    size_t at = header.size();
    at = lineAfter(lines, "/pointX { TICKWIDTH mul GRIDX add TICKWIDTH 2 div add } def", at);
    at = lineAfter(lines, "/pointY { TENHEIGHT mul 10 div GRIDY add } def", at);
    EXPECT_EQ(lines[at + 1], rule);
    at = lineAfter(lines, "/drawGrid {", at);
    at = lineAfter(lines, "/drawLine {", at);
    at = lineAfter(lines, "/drawLabel {", at);
    at = lineAfter(lines, rule, at);
    EXPECT_EQ(lines[at + 1], "%%% Table functions " + std::string(60, '%'));
    EXPECT_EQ(lines[at + 2], rule);
    at = lineAfter(lines, "/drawTable {", at);
    at = lineAfter(lines, "/tableColumn {", at);
    at = lineAfter(lines, "% x y cellwidth rowdata tableRow", at);
    EXPECT_EQ(lines[at - 1], "");
    at = lineAfter(lines, "/tableRow {", at);
    at = lineAfter(lines, rule, at);
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at + 1], "%%% End table functions " + std::string(56, '%'));
    EXPECT_EQ(lines[at + 2], rule);
    EXPECT_EQ(lines[at + 3], "% glyph functions");

    at += 9;
    const char* glyphs[] = {"circle", "cross", "plus", "square", "diamond", "asterisk",
                            "underscore", "triangle", "smallcircle", "smallsquare",
                            "smalldiamond", "smallasterisk"};
    for (const char* glyph : glyphs) {
        ASSERT_LT(at, lines.size());
        EXPECT_EQ(lines[at].rfind(std::string("/") + glyph + " {", 0), 0u) << lines[at];
        EXPECT_TRUE(isGlyph(glyph));
        ++at;
    }
    EXPECT_EQ(std::vector<std::string>(lines.begin() + at, lines.end()),
              (std::vector<std::string>{rule, "% Line example:",
                                        "%128 0 128 setrgbcolor (circle) 0 [ 100 96.5 88.3 74 66 50 32 13 ] drawLine"}));
    EXPECT_FALSE(isGlyph("show"));
    EXPECT_FALSE(isGlyph("Circle"));
}

// Every glyph, a long line, labels and a table with extra rows through a
// real interpreter.
TEST(Document, RendersTwoPagesWithoutErrors)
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

    std::string dir = makeTempDir();
    writeFile(dir + "/graph.ps", doc.str());
    expectCleanRendering(dir + "/graph.ps", 2);
    removeTree(dir);
}

}  // namespace
