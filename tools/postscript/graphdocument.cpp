#include "graphdocument.h"

// Compiled in from the .ps files beside this one.
extern const char ps_graphgridstart[];
extern const char ps_graphgridend[];
extern const char ps_graphglyphs[];

namespace {
const std::string::size_type lineWidth = 80;
}

void writeRule(std::ostream& out)
{
    out << std::string(lineWidth, '%') << '\n';
}

void writeBanner(std::ostream& out, const std::string& title)
{
    std::string middle = "%%% " + title + " ";
    if (middle.size() < lineWidth)
        middle.append(lineWidth - middle.size(), '%');
    writeRule(out);
    out << middle << '\n';
    writeRule(out);
}

void writeGridPlacement(std::ostream& out)
{
    out << "/BUFFER 0.75 inch def\n"
           "/BORDERX 5.5 inch NUMTICKS TICKWIDTH mul 2 div sub BUFFER sub def\n"
           "/BORDERY 4.25 inch TENHEIGHT 5 mul sub BUFFER sub def\n"
           "/GRIDX BORDERX BUFFER add def\n"
           "/GRIDY BORDERY BUFFER add def\n"
           "/GS 3 def % standard dimension of the glyphs in points.\n";
}

void writePointY(std::ostream& out)
{
    out << "% pt pointY loc\n"
           "% The page height of the percentage pt.\n"
           "/pointY { TENHEIGHT mul 10 div GRIDY add } def\n";
}

void writeDrawGrid(std::ostream& out, const char* tickLabels)
{
    out << ps_graphgridstart << tickLabels << ps_graphgridend;
}

void writeCircleGlyph(std::ostream& out)
{
    out << ps_graphglyphs;
}

void writeLineExample(std::ostream& out)
{
    out << "% Line example:\n"
           "%128 0 128 setrgbcolor (circle) 0 [ 100 96.5 88.3 74 66 50 32 13 ] drawLine\n";
}

void writeGraphClosing(std::ostream& out)
{
    out << "showpage\nend\n%%EOF\n";
}

