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

TEST(RuntimeDocument, ConstantsAndData)
{
    std::string doc = document(10, {12.5, 33.333333, 1234567.0}, {100, 250.0, 0});
    std::ostringstream frame;
    writeFrameHeader(frame);
    ASSERT_EQ(doc.rfind(frame.str(), 0), 0u);
    size_t start = frame.str().size();
    size_t end = doc.find("    \n");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(doc.substr(start, end - start),
              "/TENHEIGHT 1.5 cm def \n"
              "/TICKWIDTH 0.75 cm def\n"
              "/TICKSIZE 10 def % The number of hours a tick represents\n"
              "/MAXX 28 TICKSIZE mul def % The maximum number of hours graphable\n"
              "/NUMTICKS MAXX TICKSIZE idiv def\n"
              "/BUFFER 0.75 inch def\n"
              "/BORDERX 5.5 inch NUMTICKS TICKWIDTH mul 2 div sub BUFFER sub def\n"
              "/BORDERY 4.25 inch TENHEIGHT 5 mul sub BUFFER sub def\n"
              "/GRIDX BORDERX BUFFER add def\n"
              "/GRIDY BORDERY BUFFER add def\n"
              "/GS 3 def % standard dimension of the glyphs in points.\n"
              "/XLABEL (Average Runtime (hours)) def\n"
              "/YLABEL (Successful Groups (%)) def\n"
              "/TITLE (Average Runtime) def\n"
              "/FONTSIZE 10 def\n"
              "/TEXTCELL 1.2 inch def\n"
              "/NUMBERCELL 0.9 cm def\n"
              "/DATAX\n[\n12.5\n33.3333\n1.23457e+06\n] def\n"
              "/DATAY\n[\n100\n250\n0\n] def\n");
    EXPECT_NE(doc.find("] def\n    \n<< /PageSize [11 inch 8.5 inch] >> setpagedevice\n" + rule +
                       "\n% pt pointX loc\n"),
              std::string::npos);
    EXPECT_NE(doc.find("/pointX { TICKSIZE div TICKWIDTH mul GRIDX add } def\n"
                       "% pt pointY loc\n"),
              std::string::npos);
}

TEST(RuntimeDocument, TableColumnShowsEntriesThroughAString)
{
    std::string doc = document(4, {0}, {0});
    std::ostringstream frame;
    writeTableColumn(frame);
    std::string expected = frame.str();
    size_t at = expected.find("columndata n get show");
    ASSERT_NE(at, std::string::npos);
    expected.replace(at, 21, "columndata n get 20 string cvs show");
    EXPECT_NE(doc.find("\n\n" + expected + "\n" + rule + "\n%%% End table functions "), std::string::npos);
    EXPECT_EQ(doc.find("columndata n get show"), std::string::npos);
}

TEST(RuntimeDocument, PagesAndClosing)
{
    std::string doc = document(4, {0}, {0});
    EXPECT_NE(doc.find("/circle { currentpoint GS 0 360 arc fill } def\n" + rule +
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
                       "DATAY tableColumn\nshowpage\nend\n%%EOF\n\n"),
              std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 7), "%%EOF\n\n");
}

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

}  // namespace
