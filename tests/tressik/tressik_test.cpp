#include "support.h"
#include "tressik.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The order matters: EveryFixedLineReadsItsColumnWithItsGlyphColourAndName pairs entry i with its
// own table of names, glyphs and colours, and flags i + 1 rows for it.
const char* const flagColumns[] = {
    "any_exceeded_inc", "crewtrng_xcd",  "crewtime_xcd",       "upmass_xcd",
    "keepalive_xcd",    "stowage_xcd",   "middecks_xcd",       "energy_xcd",
    "energy_crewtend_xcd", "acoustics_xcd", "acoustics_crewtend_xcd", "MTL_xcd",
    "MTL_crewtend_xcd", "LTL_xcd",       "LTL_crewtend_xcd",
};

// A results table with the columns the graph reads, every flag 0, plus
// the given extra columns (also 0).
std::string createResults(const std::string& table, const std::vector<std::string>& extra,
                          const std::vector<int>& groupSizes)
{
    // Dropping and recreating the table restarts idx at 1, which lets the tests pick rows by
    // number. The result is one string of several statements, so a caller can append its own
    // updates before sending it.
    std::ostringstream sql;
    sql << "DROP TABLE IF EXISTS `" << table << "`; CREATE TABLE `" << table
        << "` (idx INT NOT NULL AUTO_INCREMENT PRIMARY KEY, selectednum INT";
    for (const char* column : flagColumns)
        sql << ", " << column << " INT DEFAULT 0";
    for (const std::string& column : extra)
        sql << ", " << column << " INT DEFAULT 0";
    sql << ");";
    // Group g gets selectednum g + 3. Sizes {4, 4, 4} therefore give idx 1 to 4 the value 3, idx 5
    // to 8 the value 4 and idx 9 to 12 the value 5. An empty list leaves a table without rows,
    // which the failure test uses.
    for (size_t group = 0; group < groupSizes.size(); ++group)
        for (int row = 0; row < groupSizes[group]; ++row)
            sql << "INSERT INTO `" << table << "` (selectednum) VALUES (" << group + 3 << ");";
    return sql.str();
}

std::vector<std::string> linesEndingWith(const std::string& text, const std::string& end)
{
    std::vector<std::string> found;
    // The length test has to come first: the sizes are unsigned, so subtracting a longer ending
    // from a shorter line would wrap round to a huge position.
    for (const std::string& line : linesOf(text))
        if (line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0)
            found.push_back(line);
    return found;
}

const std::string usage = " <filename> [<host> <user> <pass> <table> <db> <outputdb>]\n";

class TressikTest : public InTempDir<> {
protected:
    // A point is 100 minus the flagged share of its group. any_exceeded_inc flags 1, 2 and 4 rows
    // of 4, giving 75, 50, 0. upmass_xcd flags one row of the middle group and is NULL in the
    // last, giving 100, 75, 100, since a NULL sum counts as nothing exceeded. radiation_xcd gives
    // 100, 25, 25 and heat_xcd gives 100, 100, 75. Changing a row here changes the expected
    // strings of several tests.
    static void SetUpTestSuite()
    {
        // Three selection sizes of four combinations each.
        sql("vesk_output",
            createResults("fleen", {"radiation_xcd", "data_xcd", "heat_xcd"}, {4, 4, 4}) +
                "UPDATE fleen SET any_exceeded_inc = 1 WHERE idx IN (4, 5, 6, 9, 10, 11, 12);"
                "UPDATE fleen SET upmass_xcd = 1 WHERE idx = 5;"
                "UPDATE fleen SET upmass_xcd = NULL WHERE selectednum = 5;"
                "UPDATE fleen SET radiation_xcd = 1 WHERE idx IN (5, 6, 7, 9, 10, 11);"
                "UPDATE fleen SET heat_xcd = 1 WHERE idx = 12;");
    }

    void SetUp() override
    {
        InTempDir::SetUp();
        sql("vesk_data", "DELETE FROM sums;");
    }
};

TEST_F(TressikTest, FifteenFixedLinesWithDefaultSettings)
{
    // With only a path given, the program falls back on its default connection and table, which
    // must lead to fleen for these figures to hold.
    std::string path = dir + "/graph.ps";
    Outcome outcome = runProgram("tressik", {path});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out + outcome.err, "");
    std::string doc = readFile(path);

    std::vector<std::string> drawn = linesEndingWith(doc, "] drawLine");
    ASSERT_EQ(drawn.size(), 16u);  // the example comment line, then the 15 lines
    EXPECT_EQ(drawn[1], "0.627 0.627 0.976 setrgbcolor (square) 0 [ 75 50 0  ] drawLine");
    EXPECT_EQ(drawn[3], "0.773 1 0.886 setrgbcolor (circle) 0 [ 100 100 100  ] drawLine");
    EXPECT_EQ(drawn[4], "0.239 0.843 1 setrgbcolor (triangle) 0 [ 100 75 100  ] drawLine");
    EXPECT_EQ(drawn[15], "0.424 0 0 setrgbcolor (smallcircle) 0 [ 100 100 100  ] drawLine");

    // All Resources is the only line that does not end at 100, so it alone is labelled, at its
    // first point, 75. Upmass also dips to 75 but ends at 100 and is left out.
    EXPECT_NE(doc.find("\n0 0 0 setrgbcolor\n0 75 (All Resources) drawLabel\nnewpath\ndrawGrid\nshowpage\n"),
              std::string::npos);
    // The two numbers before "add" are the fixed rows and the extra rows from sums, here none.
    EXPECT_NE(doc.find(" 7 inch 15 0 add FONTSIZE mul sub %y\n 14 0 add %rows\n3 %columns\n"),
              std::string::npos);
    EXPECT_NE(doc.find(" (Crew-tended LTL)\n] tableColumn\n"), std::string::npos);
    EXPECT_EQ(linesEndingWith(doc, "NUMBERCELL").size(), 15u);
    EXPECT_NE(doc.find("0.5 inch TEXTCELL add 7 inch 1 FONTSIZE mul sub NUMBERCELL\n[ (75) (50) (0) ]\ntableRow\n"),
              std::string::npos);
    EXPECT_NE(doc.find("0.5 inch TEXTCELL add 7 inch 15 FONTSIZE mul sub NUMBERCELL\n[ (100) (100) (100) ]\ntableRow\n\n\nshowpage\nend\n%%EOF\n"),
              std::string::npos);
    EXPECT_EQ(doc.substr(doc.size() - 6), "%%EOF\n");
    expectCleanRendering(path, 2);
}

TEST_F(TressikTest, ExtraLinesFromSumsInTheirOrder)
{
    // Three of the six rows draw a line. The NULL green of Radiation comes out as 0, and the NULL
    // name of the heat row as an empty string, so both have to be accepted rather than treated as
    // errors.
    sql("vesk_data",
        "INSERT INTO sums VALUES ('radiation', 1, 'Radiation', 0.5, NULL, 1, 'plus'),"
        "('skipped', 0, 'Skipped', 0, 0, 0, 'circle'),"
        // Only an increment of exactly 1 draws a line; these name real columns.
        "('data', 2, 'Twice', 0, 0, 0, 'circle'), ('heat', -1, 'Minus one', 0, 0, 0, 'circle'),"
        "('data', 1, 'Data (down)', 0, 0.25, 0, 'smallsquare'),"
        "('heat', 1, NULL, 1, 1, 1, 'cross');");
    std::string path = dir + "/graph.ps";
    Outcome outcome = runProgram("tressik", {path});
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    std::string doc = readFile(path);

    std::vector<std::string> drawn = linesEndingWith(doc, "] drawLine");
    ASSERT_EQ(drawn.size(), 19u);
    EXPECT_EQ(drawn[16], "0.5 0 1 setrgbcolor (plus) 0 [ 100 25 25  ] drawLine");
    EXPECT_EQ(drawn[17], "0 0.25 0 setrgbcolor (smallsquare) 0 [ 100 100 100  ] drawLine");
    EXPECT_EQ(drawn[18], "1 1 1 setrgbcolor (cross) 0 [ 100 100 75  ] drawLine");

    // Labels run from the highest line down, not in sums order. The unnamed heat line (100, 100,
    // 75) takes 75 at position 2, Radiation (100, 25, 25) takes 25 at position 1, and All
    // Resources (75, 50, 0) must then stay below 23.5, which leaves 0 at position 2.
    EXPECT_EQ(linesEndingWith(doc, "drawLabel"),
              (std::vector<std::string>{"2 75 () drawLabel", "1 25 (Radiation) drawLabel",
                                        "2 0 (All Resources) drawLabel"}));
    EXPECT_NE(doc.find(" 7 inch 15 3 add FONTSIZE mul sub %y\n 14 3 add %rows\n3 %columns\n"),
              std::string::npos);
    EXPECT_NE(doc.find(" (Crew-tended LTL)\n (Radiation)\n (Data \\(down\\))\n ()\n] tableColumn\n"),
              std::string::npos);
    // Extra rows carry on below the fifteen fixed ones, so the first has row number 16 and the
    // third 18.
    EXPECT_NE(doc.find("7 inch 16 FONTSIZE mul sub NUMBERCELL\n[ (100) (25) (25) ]\n"),
              std::string::npos);
    EXPECT_NE(doc.find("7 inch 18 FONTSIZE mul sub NUMBERCELL\n[ (100) (100) (75) ]\ntableRow\n\n\nshowpage"),
              std::string::npos);
    expectCleanRendering(path, 2);
    // Reads the text back from the document, which shows that the escaped parentheses turn into
    // plain ones again.
    std::string shown = postScriptText(path);
    EXPECT_NE(shown.find("Data (down)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1  2  3  4"), std::string::npos) << shown;
}

// Line i sums flagColumns[i] to i + 1 of 20, so its one point is 95 - 5i:
// each drawn line, label and table row shows which column it read.
TEST_F(TressikTest, EveryFixedLineReadsItsColumnWithItsGlyphColourAndName)
{
    struct Fixed {
        const char* name;
        const char* glyph;
        const char* color;
    };
    const Fixed fixed[] = {
        {"All Resources", "square", "0.627 0.627 0.976"},
        {"Crew Training", "diamond", "0.973 0.592 0.361"},
        {"Crew Time", "circle", "0.773 1 0.886"},
        {"Upmass", "triangle", "0.239 0.843 1"},
        {"Keep-alive Power", "diamond", "0 0.106 0.357"},
        {"Stowage", "cross", "0.718 0.035 0.035"},
        {"Middecks", "square", "1 0.616 0.165"},
        {"Energy", "circle", "0 0.424 0"},
        {"Crew-Tended Energy", "asterisk", "0.957 0.678 0.733"},
        {"Acoustics", "plus", "0.216 0.651 0.604"},
        {"Crew-Tended Acoustics", "underscore", "0 0 1"},
        {"MTL", "smallsquare", "1 0 1"},
        {"Crew-Tended MTL", "smallasterisk", "0.419 0.031 0.5"},
        {"LTL", "triangle", "0.094 0.804 0.094"},
        {"Crew-Tended LTL", "smallcircle", "0.424 0 0"},
    };
    std::string setup = createResults("fixed", {}, {20});
    for (int i = 0; i < 15; ++i)
        setup += std::string("UPDATE fixed SET ") + flagColumns[i] + " = 1 WHERE idx <= " +
                 std::to_string(i + 1) + ";";
    sql("vesk_output", setup);

    std::string path = dir + "/fixed.ps";
    Outcome outcome = runProgram("tressik", tressikArgs(path, "fixed"));
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    std::string doc = readFile(path);
    std::vector<std::string> drawn = linesEndingWith(doc, "] drawLine");
    std::vector<std::string> labels = linesEndingWith(doc, "drawLabel");
    ASSERT_EQ(drawn.size(), 16u);
    ASSERT_EQ(labels.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        std::string point = std::to_string(95 - 5 * i);
        EXPECT_EQ(drawn[i + 1], std::string(fixed[i].color) + " setrgbcolor (" + fixed[i].glyph +
                                    ") 0 [ " + point + "  ] drawLine");
        EXPECT_EQ(labels[i], "0 " + point + " (" + fixed[i].name + ") drawLabel");
        EXPECT_NE(doc.find("7 inch " + std::to_string(i + 1) + " FONTSIZE mul sub NUMBERCELL\n[ (" +
                           point + ") ]\ntableRow\n"),
                  std::string::npos)
            << i;
    }
    expectCleanRendering(path, 2);
}

TEST_F(TressikTest, FirstGroupCountIsEveryGroupsDenominator)
{
    sql("vesk_output",
        createResults("uneven", {}, {2, 4}) +
            "UPDATE uneven SET any_exceeded_inc = 1 WHERE idx IN (1, 3, 4);"
            "UPDATE uneven SET crewtime_xcd = NULL;");
    std::string path = dir + "/uneven.ps";
    Outcome outcome = runProgram("tressik", tressikArgs(path, "uneven"));
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    std::vector<std::string> drawn = linesEndingWith(readFile(path), "] drawLine");
    ASSERT_EQ(drawn.size(), 16u);
    EXPECT_EQ(drawn[1], "0.627 0.627 0.976 setrgbcolor (square) 0 [ 50 0  ] drawLine");
    EXPECT_EQ(drawn[3], "0.773 1 0.886 setrgbcolor (circle) 0 [ 100 100  ] drawLine");
    expectCleanRendering(path, 2);
}

TEST_F(TressikTest, PointsArePercentagesOfOrderPerSelectionSizeAscending)
{
    // The groups are inserted out of order, and the spaces in both names make the query fail
    // unless it quotes them. The sums are 50 for size 2, NULL for size 5 and 2 + 1 = 3 for size 9.
    sql("vesk_output",
        "DROP TABLE IF EXISTS `odd name`; CREATE TABLE `odd name` (idx INT, selectednum INT, "
        "`flag col` DOUBLE);"
        "INSERT INTO `odd name` VALUES (1, 9, 2), (2, 9, 1), (3, 2, 50), (4, 5, NULL), (5, 5, NULL);");
    Connection conn = ResultSet::makeConn("127.0.0.1", "root", testPassword(), "vesk_output");
    ResultSet res(&conn);
    // With an order of 50 the points are 100 - 100 = 0, 100 for the NULL sum, and 100 - 6 = 94.
    // With an order of 4 the first sum is 1250 percent, giving -1150: points are not clamped to
    // the range 0 to 100.
    EXPECT_EQ(getPoints(res, "odd name", "flag col", 50), (std::vector<double>{0, 100, 94}));
    EXPECT_EQ(getPoints(res, "odd name", "flag col", 4), (std::vector<double>{-1150, 100, 25}));
}

TEST_F(TressikTest, WrongArgumentCountGivesUsageAndNoFile)
{
    std::string path = dir + "/graph.ps";
    // One and seven arguments are the accepted counts, so the list covers none, the counts between
    // them and one too many. The first argument is a usable path, so a file written by mistake
    // would show up in the directory listing.
    for (size_t count : {0, 2, 3, 4, 5, 6, 8}) {
        std::vector<std::string> args(count, "x");
        if (count > 0)
            args[0] = path;
        Outcome outcome = runProgram("tressik", args);
        EXPECT_EQ(outcome.status, 1) << count;
        EXPECT_EQ(outcome.out, "Usage: " + binDir() + "/tressik" + usage) << count;
        EXPECT_EQ(outcome.err, "");
    }
    EXPECT_EQ(filesIn(dir), "");
}

// A failed run leaves an earlier document as it was and nothing beside it.
TEST_F(TressikTest, FailuresLeaveTheEarlierFileUntouched)
{
    std::string path = dir + "/graph.ps";
    writeFile(path, "earlier");
    // out and err: what each stream holds, or with whole false how it
    // begins (the server's own text follows); empty: nothing reaches it.
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string sums;
        bool whole;
        std::string out, err;
    };
    std::vector<Case> cases = {
        {"unknown symbol",
         {path},
         "INSERT INTO sums VALUES ('radiation', 1, 'Radiation', 0, 0, 0, 'showpage');",
         true,
         "Unknown symbol \"showpage\" for the sums row with outputfield \"radiation\"\n",
         ""},
        {"missing column",
         {path},
         "INSERT INTO sums VALUES ('absent', 1, 'Absent', 0, 0, 0, 'plus');",
         false, "Failure to execute: \n\t", ""},
        {"missing table",
         tressikArgs(path, "nosuch"),
         "", false, "Failure to execute: \n\t", ""},
        {"empty table",
         tressikArgs(path, "empty"),
         "", false, "No rows in query \"select ", ""},
        {"no connection",
         tressikArgs(path, "fleen", "wrong"),
         "", false, "", "Failed to connect to database: Error: "},
        {"output database first",
         {path, "127.0.0.1", "root", testPassword(), "fleen", "absent_data", "absent_output"},
         "", true, "",
         "Failed to connect to database: Error: Unknown database 'absent_output'\n"},
    };
    sql("vesk_output", createResults("empty", {}, {}));
    for (const Case& c : cases) {
        sql("vesk_data", "DELETE FROM sums;" + c.sums);
        Outcome outcome = runProgram("tressik", c.args);
        expectFailureMessages(outcome, c.whole, c.out, c.err, c.what);
        EXPECT_EQ(readFile(path), "earlier") << c.what;
        EXPECT_EQ(filesIn(dir), "graph.ps\n") << c.what;
    }
}

TEST_F(TressikTest, UnwritableFileIsAFailure)
{
    // The first path fails because its directory does not exist. /dev/full can be opened, but
    // writes to it fail for lack of space, so the program must also check the result of writing.
    for (std::string path : {dir + "/missing/graph.ps", std::string("/dev/full")}) {
        Outcome outcome = runProgram("tressik", {path});
        EXPECT_EQ(outcome.status, 1) << path;
        EXPECT_EQ(outcome.out, "Cannot write the file \"" + path + "\".\n");
    }
}

}  // namespace
