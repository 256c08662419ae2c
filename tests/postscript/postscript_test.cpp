/*
 * Tests the shared PostScript writer at two levels: its text and number formatting is compared
 * with expected strings, and its output is run through Ghostscript to see that the interpreter
 * accepts it. The frame functions write to a given stream, so a document is put together by
 * calling them in order: header, page setup, procedures, body, closing lines. requireReadable ends
 * the process on a number it refuses and is therefore run in a child.
 */
#include "postscript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include "support.h"

namespace {

TEST(PostScriptText, EscapesBackslashAndParenthesesOnly)
{
    struct Case { std::string in, out; };
    // A backslash is escaped like a parenthesis, or it would join the next character into an
    // escape: \) becomes \\\), four characters. The byte \xe9 is outside ASCII and passes
    // unchanged.
    const Case cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"(12)", "\\(12\\)"},
        {"a)b", "a\\)b"},
        {"back\\slash", "back\\\\slash"},
        {"\\)", "\\\\\\)"},
        {"tab\tline\n%{}<>[]", "tab\tline\n%{}<>[]"},
        {std::string("\xe9t\xe9", 3), std::string("\xe9t\xe9", 3)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostScriptOut::escaped(c.in), c.out) << c.in;
}

TEST(PostScriptNumbers, DefaultStreamFormat)
{
    struct Case { double in; const char* out; };
    // Six significant digits, with an exponent from a million up and below 0.0001: 999999 stays
    // plain, 1234567 becomes 1.23457e+06.
    const Case cases[] = {
        {87.5, "87.5"},       {100.0 / 3, "33.3333"}, {100, "100"},
        {1234567, "1.23457e+06"}, {999999, "999999"}, {0.0001, "0.0001"},
        {0.00001234, "1.234e-05"}, {-2.5, "-2.5"},   {0, "0"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PostScriptOut::number(c.in), c.out) << c.out;
}

// Whether a number may be written is what Ghostscript makes of its text.
TEST(PostScriptNumbers, ReadableExactlyWhereTheInterpreterReadsThem)
{
    const double inf = std::numeric_limits<double>::infinity();
    struct Case { double in; bool readable; };
    // The six-digit text decides, not the double. 3.402824e38 is written as 3.40282e+38, which
    // still fits a single-precision real, while 3.402826e38 is rounded up to 3.40283e+38, which
    // does not. Values too small for such a real count as readable.
    const Case cases[] = {
        {0, true},          {-2.5, true},        {3.40282e38, true},  {-3.40282e38, true},
        {3.402824e38, true}, {1e-50, true},      {-1e-320, true},     {3.402826e38, false},
        {3.40283e38, false}, {-1e39, false},     {1e300, false},      {inf, false},
        {-inf, false},       {std::nan(""), false},
    };
    std::string dir = makeTempDir();
    for (const Case& c : cases) {
        EXPECT_EQ(PostScriptOut::readable(c.in), c.readable) << c.in;
        std::string file = dir + "/number.ps";
        writeFile(file, "%!PS\n/x " + PostScriptOut::number(c.in) + " def x pop showpage\n");
        // Ghostscript takes inf or nan for an undefined name and stops with an error, so a nonzero
        // status stands for unreadable.
        EXPECT_EQ(renderPostScript(file).status == 0, c.readable)
            << PostScriptOut::number(c.in) << renderPostScript(file).messages;
    }
    removeTree(dir);

    Outcome outcome = runInChild([] { requireReadable(2.5, "2.5", "red", "sums"); });
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "");
    // The message quotes the text passed as the second argument, not the number.
    outcome = runInChild([] { requireReadable(std::nan(""), "not a number", "red", "sums"); });
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "Column \"red\" of table \"sums\" gives \"not a number\", a number"
                           " PostScript cannot read.\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(PostScriptNumbers, IgnoreTheCallersStreamSettings)
{
    std::ostringstream out;
    // With these settings the stream itself would write 1.50 and 33.33.
    out.precision(2);
    out.setf(std::ios::fixed);
    PostScriptOut ps(out);
    ps << 1.5 << " " << -12 << " " << 33.33333;
    EXPECT_EQ(out.str(), "1.5 -12 33.3333");
}

TEST(PostScriptOut, WritesCodeUnchangedAndTextEscaped)
{
    std::ostringstream out;
    PostScriptOut ps(out);
    // A plain string is PostScript code and goes out as it is; literal is what adds the
    // parentheses and escapes.
    ps << "/RUNNAME " << PostScriptOut::literal("run (a\\b") << std::string(" def\n");
    EXPECT_EQ(out.str(), "/RUNNAME (run \\(a\\\\b) def\n");
    EXPECT_EQ(&ps.stream(), &out);
}

// A number in a literal, as a table entry: the number format, in parentheses.
TEST(PostScriptOut, WritesANumberAsAStringLiteral)
{
    std::ostringstream out;
    out.precision(2);
    PostScriptOut ps(out);
    ps << PostScriptOut::literal(33.333333) << " " << PostScriptOut::literal(1234567.0) << " "
       << PostScriptOut::literal(std::string());
    EXPECT_EQ(out.str(), "(33.3333) (1.23457e+06) ()");
}

TEST(PostScriptFrame, HeaderPageAndClosingLines)
{
    EXPECT_EQ(written(writeFrameHeader), frameHeader);
    EXPECT_EQ(written(writePageSetup), pageSetupLine);
    EXPECT_EQ(written(writeClosingLines), closingLines);
}

TEST(PostScriptFrame, ProceduresOpenWithTheirCallingComments)
{
    std::string table = written(writeDrawTable);
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(table.rfind(drawTableComments + "/drawTable {\n", 0), 0u);
    std::string column = written(writeTableColumn);
    EXPECT_EQ(column.rfind(tableColumnComment + "/tableColumn {\n", 0), 0u);
    for (const std::string* procedure : {&table, &column}) {
        EXPECT_EQ(procedure->substr(procedure->size() - 6), "} def\n");
        EXPECT_EQ(procedure->find("\n\n"), std::string::npos);
    }
}

// A whole frame with tables of every shape the reports use must run in the
// interpreter: empty tables, header rows, a table without body rows.
TEST(PostScriptFrame, RendersInGhostscript)
{
    std::string dir = makeTempDir();
    std::ostringstream doc;
    writeFrameHeader(doc);
    writePageSetup(doc);
    doc << "/FONTSIZE 12 def\n";
    writeDrawTable(doc);
    writeTableColumn(doc);
    // The drawTable arguments are x, y, rows, columns, cell width, header flag and title. Row
    // counts of -1 and 0 are among the shapes that must not stop the interpreter.
    doc << "36 444 10 1 144 1 () drawTable\n"
           "180 444 10 3 72 1 (Title \\(with\\) parentheses) drawTable\n"
           "36 300 -1 1 144 0 (Never Selectable:) drawTable\n"
           "36 200 0 2 144 0 (One row) drawTable\n"
           "36 444 1 (Resource:) [ (a) (b) (c) ] tableColumn\n"
           "180 444 1 (Empty) [ ] tableColumn\n"
           "showpage\n"
           "36 444 3 1 144 1 (Second page) drawTable\n";
    writeClosingLines(doc);
    writeFile(dir + "/frame.ps", doc.str());
    Rendering r = renderPostScript(dir + "/frame.ps");
    EXPECT_EQ(r.status, 0) << r.messages;
    // The body has one showpage, so the second page must come out through the closing lines.
    EXPECT_EQ(r.pages, 2) << r.messages;
    EXPECT_EQ(r.messages.find("Error"), std::string::npos) << r.messages;
    removeTree(dir);
}

}  // namespace
