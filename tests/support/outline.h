// A document's lines held against an outline: exact lines, runs of comment
// lines and procedure definitions, in order.
#ifndef TEST_OUTLINE_H
#define TEST_OUTLINE_H

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

// One step of the outline a document's lines must follow.
struct OutlineStep {
    enum Kind { Exact, Comments, Procedure } kind = Exact;
    std::string text;  // the whole line, or the procedure's name
    int count = 1;     // comment lines, for Comments
};
// Each line of text, exactly.
std::vector<OutlineStep> exactLines(const std::string& text);
// count lines that begin with "%".
OutlineStep commentLines(int count);
// The definition of a procedure: a line "/name {" up to the next line
// "} def", or one line that begins "/name {" and ends "} def".
OutlineStep procedure(const std::string& name);
// An outline made of steps and lists of steps, in order.
std::vector<OutlineStep> outline(std::initializer_list<std::vector<OutlineStep>> parts);

// Expects the lines from line number from on to follow the outline; fails
// the calling test at the first line that departs from it. Returns the
// number of the first line after the outline.
size_t expectOutline(const std::vector<std::string>& lines, size_t from,
                     const std::vector<OutlineStep>& steps);

// The lines of the named procedure's definition (see procedure()), or
// none when the lines hold no such definition.
std::vector<std::string> procedureLines(const std::vector<std::string>& lines,
                                        const std::string& name);

// The lines between "/NAME\n[\n" and "] def" of a graph document, or
// "missing".
std::string dataArray(const std::string& doc, const std::string& name);

// What a writer of document text puts into a stream, as one string.
template <typename Writer>
std::string written(Writer write)
{
    std::ostringstream out;
    write(out);
    return out.str();
}

#endif
