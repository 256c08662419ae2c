// The demo's pipeline on the sample station, on a throwaway server of its
// own: every program runs, and the three documents render with Ghostscript
// and show the sample's data.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support.h"

namespace {

std::vector<std::string> linesWith(const std::string& text, const std::string& part)
{
    std::vector<std::string> found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.find(part) != std::string::npos)
            found.push_back(line);
    return found;
}

// The numbers of a "... [ a b c  ] drawLine" line.
std::vector<double> lineValues(const std::string& line)
{
    std::istringstream words(line.substr(line.find('[') + 1));
    std::vector<double> values;
    double value;
    while (words >> value)
        values.push_back(value);
    return values;
}

bool fallsThroughTheMiddle(const std::vector<double>& values)
{
    bool high = false, middle = false, low = false;
    for (double v : values) {
        high = high || v == 100;
        middle = middle || (v > 20 && v < 80);
        low = low || v < 20;
    }
    return high && middle && low;
}

using DemoPipeline = InTempDir<>;

}  // namespace

TEST_F(DemoPipeline, RendersTheSampleStationsReportAndGraphs)
{
    Outcome demo = runProgram("/bin/bash", {sourceDir() + "/examples/demo", "--no-install",
                                            "--no-build", "--build", binDir() + "/..",
                                            "--out", dir});
    ASSERT_EQ(demo.status, 0) << demo.out << demo.err;
    for (const char* stage : {"halvane:", "evaluator-standin:", "kelvory:", "tressik:", "pordin:",
                              "Converting the documents to PDF", "Server stopped"})
        EXPECT_EQ(linesWith(demo.out, std::string("== ") + stage).size(), 1u)
            << stage << " in\n" << demo.out;

    for (const char* document : {"kelvory", "tressik", "pordin"}) {
        for (const char* kind : {".ps", ".pdf"}) {
            Rendering rendering = renderPostScript(dir + "/" + document + kind);
            EXPECT_EQ(rendering.status, 0) << document << kind << ": " << rendering.messages;
            EXPECT_EQ(rendering.pages, 2) << document << kind;
        }
    }

    // A bar for each of the 42 racks but the two of partner "Unknown" and the
    // two never selectable (the status-3 rack brought in by the chain of
    // constraints has one); most stand between the extremes.
    std::string report = readFile(dir + "/kelvory.ps");
    std::vector<std::string> bars = linesWith(report, " drawBar");
    EXPECT_EQ(bars.size(), 38u);
    EXPECT_EQ(linesWith(report, "(CRYO-ANALYZER) ").size(), 1u);
    size_t between = 0;
    for (const std::string& bar : bars) {
        double value = std::stod(bar.substr(bar.rfind(')') + 1));
        between += value > 0 && value < 100;
    }
    EXPECT_GT(between, 30u);

    // Fifteen resource lines and the sample's extra one; the line of all
    // resources falls from 100 % through the middle sizes.
    std::string graph = readFile(dir + "/tressik.ps");
    std::vector<std::string> lines = linesWith(graph, "] drawLine");
    ASSERT_EQ(lines.size(), 17u);  // the first is the prologue's example
    EXPECT_NE(lines[1].find("(square) 0 ["), std::string::npos);
    EXPECT_EQ(lineValues(lines[1]).size(), 13u);
    EXPECT_TRUE(fallsThroughTheMiddle(lineValues(lines[1]))) << lines[1];
    EXPECT_NE(lines[16].find("(smalldiamond)"), std::string::npos);

    // A runtime point for every selection size with successful combinations.
    std::string runtime = readFile(dir + "/pordin.ps");
    size_t from = runtime.find("/DATAX\n[\n"), to = runtime.find("] def", from);
    ASSERT_NE(from, std::string::npos);
    std::istringstream values(runtime.substr(from + 9, to - from - 9));
    std::vector<double> hours;
    double value;
    while (values >> value)
        hours.push_back(value);
    EXPECT_GE(hours.size(), 8u);
    for (size_t i = 1; i < hours.size(); ++i)
        EXPECT_GE(hours[i], hours[i - 1]);

    std::vector<std::string> combos = linesWith(readFile(dir + "/combos.txt"), "\t");
    EXPECT_GT(combos.size(), 2u);
    EXPECT_EQ(combos[0].rfind("FLUIDS-1\tCOMBUST\t", 0), 0u);
}
