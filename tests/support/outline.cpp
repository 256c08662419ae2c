/*
 * Builds an expected sequence of steps and walks a document's lines along it. The small builders
 * give the steps, outline() joins them into one list, and expectOutline() moves a single index
 * through the lines, stopping at the first mismatch. definitionAt() settles what counts as a
 * procedure definition for both expectOutline() and procedureLines(), so a change to it alters
 * both. Positions count from 0 in the code and from 1 in failure messages.
 */
#include "outline.h"

#include <gtest/gtest.h>

#include "files.h"

std::vector<OutlineStep> exactLines(const std::string& text)
{
    std::vector<OutlineStep> steps;
    for (const std::string& line : linesOf(text))
        steps.push_back({OutlineStep::Exact, line, 1});
    return steps;
}

OutlineStep commentLines(int count)
{
    return {OutlineStep::Comments, "", count};
}

OutlineStep procedure(const std::string& name)
{
    return {OutlineStep::Procedure, name, 1};
}

std::vector<OutlineStep> outline(std::initializer_list<std::vector<OutlineStep>> parts)
{
    std::vector<OutlineStep> steps;
    for (const std::vector<OutlineStep>& part : parts)
        steps.insert(steps.end(), part.begin(), part.end());
    return steps;
}

namespace {

bool endsWith(const std::string& text, const std::string& end)
{
    // The size test must come first: with a shorter text the unsigned subtraction would wrap and
    // compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The number of lines of the definition of name that starts at line at, or
// 0 when none starts there.
size_t definitionAt(const std::vector<std::string>& lines, size_t at, const std::string& name)
{
    if (at >= lines.size())
        return 0;
    const std::string opening = "/" + name + " {";
    if (lines[at] == opening) {
        // Only a line that is exactly "} def" closes the definition, so an indented one inside the
        // body is passed over. An opening at index 4 and a close at index 6 give 6 - 4 + 1 = 3
        // lines; with no close the result is 0.
        for (size_t end = at + 1; end < lines.size(); ++end)
            if (lines[end] == "} def")
                return end - at + 1;
        return 0;
    }
    // The one-line form needs a blank inside each brace: "/half { 2 div } def" counts as one line,
    // "/half {2 div} def" as no definition.
    if (lines[at].rfind(opening + " ", 0) == 0 && endsWith(lines[at], " } def"))
        return 1;
    return 0;
}

}  // namespace

size_t expectOutline(const std::vector<std::string>& lines, size_t from,
                     const std::vector<OutlineStep>& steps)
{
    size_t at = from;
    for (const OutlineStep& step : steps) {
        std::string seen = at < lines.size() ? "\"" + lines[at] + "\"" : "the end of the text";
        switch (step.kind) {
        case OutlineStep::Exact:
            if (at >= lines.size() || lines[at] != step.text) {
                ADD_FAILURE() << "line " << at + 1 << ": expected \"" << step.text << "\", found "
                              << seen;
                // After a failure the result is the index of the line that did not fit, not one
                // past the outline.
                return at;
            }
            ++at;
            break;
        case OutlineStep::Comments:
            for (int n = 0; n < step.count; ++n, ++at)
                if (at >= lines.size() || lines[at].rfind("%", 0) != 0) {
                    ADD_FAILURE() << "line " << at + 1 << ": expected comment line " << n + 1
                                  << " of " << step.count << ", found "
                                  << (at < lines.size() ? "\"" + lines[at] + "\"" : "the end");
                    return at;
                }
            break;
        case OutlineStep::Procedure:
            if (size_t length = definitionAt(lines, at, step.text)) {
                at += length;
            } else {
                ADD_FAILURE() << "line " << at + 1 << ": expected the definition of "
                              << step.text << ", found " << seen;
                return at;
            }
            break;
        }
    }
    return at;
}

std::vector<std::string> procedureLines(const std::vector<std::string>& lines,
                                        const std::string& name)
{
    for (size_t at = 0; at < lines.size(); ++at)
        if (size_t length = definitionAt(lines, at, name))
            return std::vector<std::string>(lines.begin() + at, lines.begin() + at + length);
    return {};
}

std::string dataArray(const std::string& doc, const std::string& name)
{
    size_t start = doc.find("/" + name + "\n[\n");
    if (start == std::string::npos)
        return "missing";
    // The 4 covers the slash, the bracket and the two line feeds, so start lands on the first data
    // line.
    start += name.size() + 4;
    return doc.substr(start, doc.find("] def\n", start) - start);
}
