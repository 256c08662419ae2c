// kelvory as a planner runs it: a small station, a hand-filled results
// table, and the report and combinations file it gives, worked out by hand.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "pages.h"
#include "ps.h"
#include "report_geometry.h"
#include "support.h"

namespace {

// Four racks, one module. A(B and RK2 belong to NASA and ESA, RK3 to the
// partner "Unknown" (no bar), RK4 has status 3 and no constraint (never
// selectable). numcombos 4 gives order 2: size 1 has 3 successes, size 2
// has 2, so the 50 % point is 2, reached by "1100" and "1010".
const char* const planningFixture = R"sql(
INSERT INTO runs (idx, name, min, max, numcombos, tblname, newsams, inclength, upmass, bulk,
                  MLE, crewtime, crewtrng, stowage, power, keepalive, hskpg, middeckmass,
                  rack_overhead)
VALUES (7, 'Inc (7)', 1, 2, 4, 'fleen7', 0, 10, 1000, 200, 10, 7, 100, 2, 5, 3, 1, 10, 1);
INSERT INTO modules VALUES (1, 'LAB', 0, 100, 0, 100, 0, 100, 0, 100, 1, 0);
INSERT INTO locations VALUES (1, 1, 0);
INSERT INTO racks (idx, acronym, partner, location, sams, attached, cycles_per_increment,
                   hrs_per_cycle, upmass_resupply, mid_resupply, stowage, power,
                   keepalive_power, crew_training, crew_time, MTL_flow, MTL_flow_keepalive)
VALUES (1, 'A(B', 'NASA', 1, 0, 0, 1, 24, 100, 1, 4, 1, 0.5, 10, 2, 0.5, 0),
       (2, 'RK2', 'ESA', 1, 0, 1, 2, 12, 50, 2, 8, 2, 0, 30, 3, 0, 0.25),
       (3, 'RK3', 'Unknown', 1, 0, 0, 0, 0, 25, 0, 0, 0, 1, 0, 5, 0, 0),
       (4, 'RK4', 'NASA', 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0);
INSERT INTO selection VALUES (7, 1, 0), (7, 2, 0), (7, 3, 1), (7, 4, 3);
)sql";

const char* const outputFixture = R"sql(
CREATE TABLE fleen7 (idx INT NOT NULL AUTO_INCREMENT PRIMARY KEY, selects VARCHAR(255),
                     selectednum INT, any_exceeded_inc INT);
INSERT INTO fleen7 (selects, selectednum, any_exceeded_inc)
VALUES ('1000', 1, 0), ('0100', 1, 0), ('0010', 1, 1), ('0001', 1, 0),
       ('1100', 2, 0), ('1010', 2, 0), ('0110', 2, 1), ('0011', 2, NULL);
)sql";

// Per combination (runtime, upmass, MTL, energy from the rack figures):
//   A(B: 24 h, 2x100+1x10 = 210 kg, 0.5x24 = 12, 24x1 + 216x0.5 = 132 kWh
//   RK2: attached, 120 kg, 216x0.25 = 54, 24x2 = 48 kWh
//   RK3: 0 h, 50 kg, 0, 240x1 = 240 kWh
// Sums over both: upmass 590, training 50, count 4, middecks 4, stowage 16,
// keep-alive 2, MTL 78, acoustics 48, energy 552, crew time 12. Allowances:
// 800, 100, 10, 32, 2, 240, 4080, 1200, 10 (crew time 7 x 10 / 7).
const char* const expectedBody = R"ps(0 (A\(B) 100 drawBar
1 (RK2) 50 drawBar
)ps";

const char* const expectedNever = R"ps(NEVERX NEVERY 0 () [
(RK4)
] tableColumn
)ps";

const char* const expectedColumns = R"ps(RUNX TEXTCELL add RUNY 0 () [
(1000)
(200)
(10)
(7)
(100)
(2)
(5)
(3)
(1)
] tableColumn

RESOURCESX TEXTCELL add RESOURCESY 1 (Total) [
(100)
(25)
(20)
(36.875)
(25)
(50)
(16.25)
(0.588235)
(23)
(60)
] tableColumn

RESOURCESX TEXTCELL add NUMBERCELL 1 mul add RESOURCESY 1 (NASA) [
(50)
(40)
(50)
(71.1864)
(50)
(50)
(30.7692)
(100)
(47.8261)
(33.3333)
] tableColumn

RESOURCESX TEXTCELL add NUMBERCELL 2 mul add RESOURCESY 1 (ESA) [
(25)
(60)
(50)
(20.339)
(50)
(0)
(69.2308)
(0)
(8.69565)
(25)
] tableColumn

RESOURCESX TEXTCELL add NUMBERCELL 3 mul add RESOURCESY 1 (Unknown) [
(25)
(0)
(0)
(8.47458)
(0)
(50)
(0)
(0)
(43.4783)
(41.6667)
] tableColumn

)ps";

const char* const expectedCombos =
    "A(B\tRK2\tRK3\tRK4\t\n"
    "NASA\tESA\tUnknown\tNASA\t\n"
    "1\t1\t0\t0\t\n"
    "1\t0\t1\t0\t\n";

const std::string notice = "\nUsing default command-line params.\n";

std::string expectedReport()
{
    std::ostringstream out;
    printFile(out, 2, 1, 3, 2, "Inc (7)");
    out << expectedBody;
    printTables(out, 1);
    out << expectedNever << expectedColumns;
    printFooter(out);
    return out.str();
}

void expectSameLines(const std::string& actual, const std::string& expected)
{
    std::vector<std::string> a = linesOf(actual), e = linesOf(expected);
    for (std::size_t n = 0; n < a.size() && n < e.size(); ++n)
        ASSERT_EQ(a[n], e[n]) << "line " << n + 1;
    EXPECT_EQ(a.size(), e.size());
    EXPECT_EQ(actual, expected);
}

class ReportRunTest : public OnFreshDatabases<InTempDir<>> {
protected:
    void SetUp() override
    {
        OnFreshDatabases::SetUp();
        sql("vesk_data", planningFixture);
        sql("vesk_output", outputFixture);
        report = dir + "/report.ps";
        combos = dir + "/combos.tsv";
    }

    std::vector<std::string> settings(const std::string& db = "vesk_data",
                                      const std::string& outputdb = "vesk_output") const
    {
        return {report, combos, "127.0.0.1", "root", testPassword(), db, outputdb};
    }

    Outcome runKelvory(const std::string& run = "7") const
    {
        std::vector<std::string> args = settings();
        args.insert(args.begin(), run);
        return runProgram("kelvory", args);
    }

    // Runs kelvory with args from inside dir, where default names land.
    Outcome runInFolder(const std::vector<std::string>& args) const
    {
        char here[4096];
        if (!getcwd(here, sizeof here))
            return {};
        EXPECT_EQ(chdir(dir.c_str()), 0);
        Outcome outcome = runProgram("kelvory", args);
        EXPECT_EQ(chdir(here), 0);
        return outcome;
    }

    std::string report, combos;
};

TEST_F(ReportRunTest, WritesTheWholeReportAndTheCombinationsFile)
{
    Outcome outcome = runKelvory();
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");

    std::string document = readFile(report);
    expectSameLines(document, expectedReport());
    // The frame's parameters as this run gives them.
    for (const char* line : {"/NUMTICKS 2 def", "/NEVERROWS 1 def", "/NEVERCOLUMNS 1 def",
                             "/PARTNERS 3 def", "/RUNNAME (Inc \\(7\\)) def",
                             "/RESOURCELINE (Press Payloads Selected (2):) def",
                             "NEVERX NEVERY 0 NEVERCOLUMNS TEXTCELL 0 (Never Selectable:) "
                             "drawTable % Never table"})
        EXPECT_NE(document.find(std::string("\n") + line + "\n"), std::string::npos) << line;
    EXPECT_EQ(readFile(combos), expectedCombos);

    Rendering rendering = renderPostScript(report);
    EXPECT_EQ(rendering.status, 0) << rendering.messages;
    EXPECT_EQ(rendering.pages, 2) << rendering.messages;
    EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"combos.tsv", "report.ps"}));
}

// The columns of expectedColumns: for each, its heading and its entries
// from the top.
std::vector<std::pair<std::string, std::vector<std::string>>> columnsOf(const std::string& text)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> columns;
    for (const std::string& line : linesOf(text)) {
        if (line.size() > 2 && line.compare(line.size() - 2, 2, " [") == 0) {
            size_t open = line.rfind(" (");
            columns.push_back({line.substr(open + 2, line.size() - open - 5), {}});
        } else if (!columns.empty() && line.size() > 1 && line[0] == '(') {
            columns.back().second.push_back(line.substr(1, line.size() - 2));
        }
    }
    return columns;
}

// What a planner sees: the two bars in their slots, and page 2's columns
// in their places, the partners one NUMBERCELL apart after the Total.
TEST_F(ReportRunTest, TheRenderedReportShowsBarsAndColumnsInPlace)
{
    ASSERT_EQ(runKelvory().status, 0);
    std::vector<PageImage> pages = renderPages(report);
    ASSERT_EQ(pages.size(), 2u);
    using namespace report;
    expectBars(pages[0], {100, 50}, "report");

    std::vector<ShownText> texts = shownTexts(report, pageHeight);
    auto columns = columnsOf(expectedColumns);
    ASSERT_EQ(columns.size(), 5u);
    ASSERT_EQ(columns[0].first, "");  // the run values: no heading
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(textAt(texts, 1, runX + textCell + 2, entryY(runY, 8 - row)),
                  columns[0].second[row])
            << "run value " << row;
    for (size_t p = 1; p < columns.size(); ++p) {
        double x = resourcesX + textCell + (p - 1) * numberCell + 2;
        EXPECT_EQ(textAt(texts, 1, x, entryY(resourcesY, 10)), columns[p].first);
        for (int row = 0; row < 10; ++row)
            EXPECT_EQ(textAt(texts, 1, x, entryY(resourcesY, 9 - row)), columns[p].second[row])
                << columns[p].first << ", row " << row;
    }
    EXPECT_EQ(textAt(texts, 1, neverX + 2, entryY(neverY(1), 0)), "RK4");
    ShownText title = findText(texts, 1, "Inc (7)");
    EXPECT_NEAR(title.x + title.width / 2, runX + textCell, 1.5);
    EXPECT_NEAR(title.y, runY + 9 * fontSize + 2, 1);
    expectGreyRows(pages[1], {neverX, neverY(1), neverX + textCell, neverY(1) + fontSize}, fontSize,
                   {0}, "never selectable");
    expectGreyRows(pages[1], {resourcesX + textCell, resourcesY, resourcesX + textCell + 4 * numberCell,
                              resourcesY + 11 * fontSize},
                   fontSize, {0, 2, 4, 6, 8}, "resources values");
}

TEST_F(ReportRunTest, OtherDatabasesNamedOnTheCommandLineServeEveryStep)
{
    sql("mysql", "CREATE DATABASE plan2; CREATE DATABASE out2;");
    sql("plan2", readFile(sourceDir() + "/schema/planning.sql") + planningFixture);
    sql("out2", outputFixture);
    resetDatabases();  // nothing left where the defaults point

    std::vector<std::string> args = settings("plan2", "out2");
    args.insert(args.begin(), "7");
    Outcome outcome = runProgram("kelvory", args);
    ASSERT_EQ(outcome.status, 0) << outcome.out << outcome.err;
    expectSameLines(readFile(report), expectedReport());
    EXPECT_EQ(readFile(combos), expectedCombos);
    sql("mysql", "DROP DATABASE plan2; DROP DATABASE out2;");
}

TEST_F(ReportRunTest, CommandLineTakesAllSettingsOrNone)
{
    Outcome usage = runProgram("kelvory", {});
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.out, "Usage: " + binDir() +
                             "/kelvory <run> [<filename> <combos> <host> <user> <pass> <db> "
                             "<outputdb>]\n");

    // The test server's root password is the built-in one, so the defaults
    // reach it; with any count but eight the given words are ignored.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"7"}, std::vector<std::string>{"7", "other.ps"},
          std::vector<std::string>{"7", "a", "b", "c", "d", "e", "f", "g", "h"}}) {
        Outcome outcome = runInFolder(args);
        EXPECT_EQ(outcome.status, 0) << outcome.out << outcome.err;
        EXPECT_EQ(outcome.out, notice) << args.size() << " words";
        EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"combos.txt", "kelvory.ps"}));
        expectSameLines(readFile(dir + "/kelvory.ps"), expectedReport());
        EXPECT_EQ(readFile(dir + "/combos.txt"), expectedCombos);
    }

    Outcome noDigits = runInFolder({"x7"});
    EXPECT_EQ(noDigits.status, 1);
    EXPECT_EQ(noDigits.out, notice + "No rows in query \"select * from runs where idx=0\n");
}

TEST_F(ReportRunTest, AFailedRunLeavesEarlierFilesAsTheyWere)
{
    struct Case {
        const char* setup;
        std::string message;
    } cases[] = {
        // Noticed only once the report is being written.
        {"ALTER TABLE runs DROP COLUMN name;",
         "No field \"name\" in \"select * from runs where idx=7\"\n"},
        {"ALTER TABLE runs DROP COLUMN hskpg;",
         "No field \"hskpg\" in \"select * from runs where idx=7\"\n"},
        {"INSERT INTO racks (idx, acronym, partner, location) VALUES (5, 'RK2', 'ESA', 1);"
         "INSERT INTO selection VALUES (7, 5, 0);",
         "The rack acronym \"RK2\" is used by more than one rack.\n"},
        // The same acronym as the server compares them.
        {"UPDATE racks SET acronym = 'rk2' WHERE idx = 3;",
         "The rack acronym \"RK2\" is used by more than one rack.\n"},
        {"DELETE FROM selection WHERE rack = 3;",
         "Bad arguments to available(): \"RK3\" is not a rack name.\n"},
    };
    for (const Case& c : cases) {
        removeTree(dir);
        SetUp();
        writeFile(report, "old report\n");
        writeFile(combos, "old combos\n");
        sql("vesk_data", c.setup);
        Outcome outcome = runKelvory();
        EXPECT_EQ(outcome.status, 1) << c.setup;
        EXPECT_EQ(outcome.out, c.message);
        EXPECT_EQ(readFile(report), "old report\n") << c.setup;
        EXPECT_EQ(readFile(combos), "old combos\n") << c.setup;
        EXPECT_EQ(entriesOf(dir), (std::vector<std::string>{"combos.tsv", "report.ps"}))
            << "no temporary left behind: " << c.setup;
    }
}

TEST_F(ReportRunTest, AFileThatCannotBeWrittenIsAFailure)
{
    std::string missing = dir + "/missing/report.ps";
    std::vector<std::string> args = settings();
    args[0] = missing;
    args.insert(args.begin(), "7");
    Outcome outcome = runProgram("kelvory", args);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "Cannot write the file \"" + missing + "\".\n");
    EXPECT_EQ(entriesOf(dir), std::vector<std::string>{});

    // A combinations file that cannot be written leaves the report as it
    // was; an empty name names no file (run in dir, where a temporary
    // for it would land).
    writeFile(report, "old report\n");
    for (const std::string& badCombos : {dir + "/missing/combos.tsv", std::string()}) {
        args = settings();
        args[1] = badCombos;
        args.insert(args.begin(), "7");
        outcome = runInFolder(args);
        EXPECT_EQ(outcome.status, 1) << '"' << badCombos << '"';
        EXPECT_EQ(outcome.out, "Cannot write the file \"" + badCombos + "\".\n");
        EXPECT_EQ(readFile(report), "old report\n") << '"' << badCombos << '"';
        EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"report.ps"});
    }

    // A full device takes the text but cannot keep it.
    if (fileExists("/dev/full")) {
        args = settings();
        args[0] = "/dev/full";
        args.insert(args.begin(), "7");
        outcome = runProgram("kelvory", args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "Cannot write the file \"/dev/full\".\n");

        // A combinations file that cannot be kept leaves the report as it was.
        args = settings();
        args[1] = "/dev/full";
        args.insert(args.begin(), "7");
        outcome = runProgram("kelvory", args);
        EXPECT_EQ(outcome.status, 1);
        EXPECT_EQ(outcome.out, "Cannot write the file \"/dev/full\".\n");
        EXPECT_EQ(readFile(report), "old report\n");
        EXPECT_EQ(entriesOf(dir), std::vector<std::string>{"report.ps"});
    }

    // An immutable combinations file (where the system lets a test mark it
    // so) is refused when it is opened, and the report stays as it was: the
    // earlier report, or none.
    writeFile(combos, "old combos\n");
    if (system(("chattr +i '" + combos + "' 2>/dev/null").c_str()) == 0) {
        for (bool hadReport : {true, false}) {
            if (hadReport)
                writeFile(report, "old report\n");
            else
                unlink(report.c_str());
            outcome = runKelvory();
            EXPECT_EQ(outcome.status, 1) << hadReport;
            EXPECT_EQ(outcome.out, "Cannot write the file \"" + combos + "\".\n");
            EXPECT_EQ(fileExists(report), hadReport);
            if (hadReport) {
                EXPECT_EQ(readFile(report), "old report\n");
            }
            std::vector<std::string> left = {"combos.tsv"};
            if (hadReport)
                left.push_back("report.ps");
            EXPECT_EQ(entriesOf(dir), left);
        }
        EXPECT_EQ(system(("chattr -i '" + combos + "'").c_str()), 0);
        EXPECT_EQ(readFile(combos), "old combos\n");
    }
}

TEST_F(ReportRunTest, AStatusThreeRackComesInOnlyThroughATriggerOfExactlyOne)
{
    // RK4 (status 3) is brought in by A(B (status 0), when A(B is a trigger.
    sql("vesk_data",
        "ALTER TABLE constraints MODIFY `trigger` DOUBLE;"
        "INSERT INTO runcons VALUES (7, 'with A(B');"
        "INSERT INTO constraints VALUES ('with A(B', 1, 1), ('with A(B', 4, 0);");
    ASSERT_EQ(runKelvory().status, 0);
    std::string document = readFile(report);
    EXPECT_NE(document.find("\n2 (RK4) 0 drawBar\n"), std::string::npos);
    EXPECT_NE(document.find("\nNEVERX NEVERY 0 () [\n] tableColumn\n"), std::string::npos);
    EXPECT_NE(document.find("\n/NEVERROWS 0 def\n"), std::string::npos);

    sql("vesk_data", "UPDATE constraints SET `trigger` = 1.5 WHERE rack = 1;");
    ASSERT_EQ(runKelvory().status, 0);
    expectSameLines(readFile(report), expectedReport());
}

TEST_F(ReportRunTest, WithoutSuccessOrWithoutBarsTheReportIsStillADocument)
{
    // No success at all: the smallest size is the point, every bar is 0,
    // the later rack first, and the combinations file has its headings only.
    sql("vesk_output", "UPDATE fleen7 SET any_exceeded_inc = 1;");
    ASSERT_EQ(runKelvory().status, 0);
    std::string document = readFile(report);
    EXPECT_NE(document.find("\n0 (RK2) 0 drawBar\n1 (A\\(B) 0 drawBar\nshowpage\n"),
              std::string::npos);
    EXPECT_NE(document.find("(Press Payloads Selected (1):)"), std::string::npos);
    EXPECT_EQ(readFile(combos), "A(B\tRK2\tRK3\tRK4\t\nNASA\tESA\tUnknown\tNASA\t\n");
    Rendering rendering = renderPostScript(report);
    EXPECT_EQ(rendering.status, 0) << rendering.messages;
    EXPECT_EQ(rendering.pages, 2) << rendering.messages;

    // Every rack of partner "Unknown" or never selectable: no bar.
    sql("vesk_data", "UPDATE racks SET partner = 'Unknown' WHERE idx < 4;");
    ASSERT_EQ(runKelvory().status, 0);
    document = readFile(report);
    EXPECT_NE(document.find("\ndrawGrid\n\nshowpage\n"), std::string::npos)
        << "no bar line between the grid and the end of page 1";
    rendering = renderPostScript(report);
    EXPECT_EQ(rendering.status, 0) << rendering.messages;
    EXPECT_EQ(rendering.pages, 2) << rendering.messages;
}

TEST_F(ReportRunTest, KeepsAnExistingFilesPermissions)
{
    writeFile(report, "old report\n");
    chmod(report.c_str(), 0640);
    ASSERT_EQ(runKelvory().status, 0);
    struct stat info;
    ASSERT_EQ(stat(report.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    expectSameLines(readFile(report), expectedReport());
}

}  // namespace
