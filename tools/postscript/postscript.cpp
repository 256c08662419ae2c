/*
 * Turns values into PostScript text on a caller's stream and writes the frame's fixed pieces.
 * Strings given to the insertion operators pass through unchanged as code, while a Literal is
 * escaped and put in parentheses. Doubles go through number(), which readable() also uses, so the
 * text that is checked is the text that is written.
 */
#include "postscript.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "failure.h"
#include "postscript_pieces.h"  // the frame's fixed text, from frame.ps

PostScriptOut::PostScriptOut(std::ostream& out) : out(out) {}

PostScriptOut& PostScriptOut::operator<<(const std::string& code)
{
    out << code;
    return *this;
}

PostScriptOut& PostScriptOut::operator<<(const char* code)
{
    out << code;
    return *this;
}

PostScriptOut& PostScriptOut::operator<<(int value)
{
    // Inserted directly, the integer would follow the stream's own base, width and digit grouping.
    out << std::to_string(value);
    return *this;
}

PostScriptOut& PostScriptOut::operator<<(double value)
{
    out << number(value);
    return *this;
}

PostScriptOut& PostScriptOut::operator<<(const Literal& value)
{
    out << '(' << escaped(value.text) << ')';
    return *this;
}

PostScriptOut::Literal PostScriptOut::literal(const std::string& text)
{
    return Literal{text};
}

PostScriptOut::Literal PostScriptOut::literal(double value)
{
    // The number becomes string content, so 12.5 is written as (12.5) and not as a bare number.
    return Literal{number(value)};
}

std::ostream& PostScriptOut::stream()
{
    return out;
}

std::string PostScriptOut::escaped(const std::string& value)
{
    std::string body;
    body.reserve(value.size());
    for (char c : value) {
        // An unmatched parenthesis would end the string early or run it on into the code after it;
        // a(b becomes a\(b.
        if (c == '\\' || c == '(' || c == ')')
            body += '\\';
        body += c;
    }
    return body;
}

std::string PostScriptOut::number(double value)
{
    // A fresh stream in the classic locale: the default format whatever the
    // caller's stream or the global locale were set to.
    std::ostringstream text;
    text.imbue(std::locale::classic());
    // The default format keeps six significant digits, so 1234567 is written as 1.23457e+06.
    text << value;
    return text.str();
}

bool PostScriptOut::readable(double value)
{
    // Infinity and NaN would be written as words, which PostScript does not read as numbers.
    if (!std::isfinite(value))
        return false;
    // The written text, six digits, is what the interpreter reads: 3.40282e+38
    // is within its range, 3.40283e+38 is not.
    return std::fabs(std::strtod(number(value).c_str(), nullptr)) <= FLT_MAX;
}

void requireReadable(double value, const std::string& shown, const std::string& column,
                     const std::string& table)
{
    // The test uses value alone; shown serves only the message, so a caller can pass the text as
    // it was stored.
    if (PostScriptOut::readable(value))
        return;
    failRun("Column \"" + column + "\" of table \"" + table + "\" gives \"" + shown +
            "\", a number PostScript cannot read.");
}

void writeFrameHeader(std::ostream& out)
{
    out << ps_frame_header;
}

void writePageSetup(std::ostream& out)
{
    out << ps_frame_pagesetup;
}

void writeDrawTable(std::ostream& out)
{
    out << ps_frame_drawtable;
}

void writeTableColumn(std::ostream& out)
{
    writeTableColumnShowing(out, ps_frame_showentry);
}

void writeTableColumnShowing(std::ostream& out, const char* showEntry)
{
    out << ps_frame_tablecolumnstart << showEntry << ps_frame_tablecolumnend;
}

void writeClosingLines(std::ostream& out)
{
    out << ps_frame_closing;
}
