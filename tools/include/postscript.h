// PostScript program text for the suite's reports: the document frame every
// report shares, text placed inside string literals, and numbers.
#ifndef POSTSCRIPT_H
#define POSTSCRIPT_H

#include <ostream>
#include <string>

// Writes program text to a stream. Program text goes out as given; values
// go through escaping or the report number format.
class PostScriptOut {
public:
    // A value to be written as one whole string literal; see literal().
    struct Literal {
        std::string text;
    };

    explicit PostScriptOut(std::ostream& out);         // writes to out
    PostScriptOut& operator<<(const std::string& code); // program text, unchanged
    PostScriptOut& operator<<(const char* code);        // program text, unchanged
    PostScriptOut& operator<<(int value);               // an integer in decimal
    PostScriptOut& operator<<(double value);            // a number, see number()
    PostScriptOut& operator<<(const Literal& value);    // "(", escaped(text), ")"
    PostScriptOut& operator<<(char) = delete;           // say code or text, not a char
    std::ostream& stream();                             // the stream written to

    // The value as a string literal, for ps << literal(name): a text as it
    // is, a number as number() writes it (a table entry that show takes).
    static Literal literal(const std::string& text);
    static Literal literal(double value);

    // The body of a string literal: backslash, "(" and ")" each get a
    // backslash before them, every other byte stays as it is.
    static std::string escaped(const std::string& value);
    // Six significant digits, fixed or exponent form, no trailing zeros:
    // 87.5, 33.3333, 100, 1.23457e+06, inf, -inf, nan.
    static std::string number(double value);
    // True when an interpreter reads number(value) back as a number: finite
    // and within its single-precision real range (about 3.4e38).
    static bool readable(double value);

private:
    std::ostream& out;
};

// Ends the run, with one message and status 1, unless value can be written
// as a number into program text; shown is how the value is named in the
// message (its stored text, say), column and table where it comes from.
void requireReadable(double value, const std::string& shown, const std::string& column,
                     const std::string& table);

// The named pieces of the document frame. Each writes its lines, every one
// ending in a line feed, and nothing around them.
void writeFrameHeader(std::ostream& out);   // six comment lines, the dictionary, inch, cm, a rule of %
void writePageSetup(std::ostream& out);     // the landscape 11 x 8.5 inch page line
void writeDrawTable(std::ostream& out);     // comment lines and the drawTable procedure
void writeTableColumn(std::ostream& out);   // comment line and the tableColumn procedure
// The same procedure with showEntry, program text that ends in a line feed,
// in place of the line that shows entry n of columndata.
void writeTableColumnShowing(std::ostream& out, const char* showEntry);
void writeClosingLines(std::ostream& out);  // newpath, end, showpage, %%EOF

#endif
