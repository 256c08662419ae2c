// What a PostScript document shows on its pages, as Ghostscript paints
// them: whether it renders cleanly, the colour under any point, and where
// each piece of text stands.
// Every position is in PostScript points from the page's lower-left
// corner, y growing upward, as the document itself measures.
#ifndef TEST_PAGES_H
#define TEST_PAGES_H

#include <string>
#include <vector>

// Ghostscript's verdict on a PostScript file.
struct Rendering {
    int status = -1;      // gs exit status
    int pages = 0;        // pages it showed
    std::string messages; // what it printed (errors included)
};
Rendering renderPostScript(const std::string& path);

// The text a PostScript file shows, as Ghostscript's text device lays it
// out (one line per text line of the page, pages one after another).
std::string postScriptText(const std::string& path);

// Fails the calling test unless Ghostscript shows the file as the given
// number of pages without an error.
void expectCleanRendering(const std::string& path, int pages);

// The document's own units, in points.
const double inch = 72;
const double cm = 28.34;

struct Colour {
    int red = 0, green = 0, blue = 0;  // 0 to 255
};

// The colour a document's "r g b setrgbcolor" (components 0 to 1) paints.
Colour rgb(double red, double green, double blue);
const Colour white = {255, 255, 255};
const Colour black = {0, 0, 0};

// Equal in every component within tolerance.
bool near(const Colour& a, const Colour& b, int tolerance = 2);

// A rectangle on the page.
struct Box {
    double left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return right <= left || top <= bottom; }
};

// One page as pixels, rendered at a fixed resolution without antialiasing.
class PageImage {
public:
    PageImage(int columns, int rows, double dpi, std::vector<unsigned char> pixels);

    double width() const;   // in points
    double height() const;  // in points
    double pixel() const;   // the side of one pixel, in points

    // The colour of the pixel under the point; white off the page.
    Colour at(double x, double y) const;
    // The smallest box holding every pixel of that colour whose centre lies
    // within the given box; empty when there is none.
    Box extent(const Colour& colour, const Box& within) const;
    // The share, from 0 to 1, of the pixels within the box that have the
    // colour.
    double share(const Colour& colour, const Box& within) const;

private:
    int columns, rows;
    double dpi;
    std::vector<unsigned char> pixels;  // red, green, blue per pixel, rows from the top
};

// Every page of a PostScript file at the resolution (dots per inch);
// a Ghostscript failure fails the calling test.
std::vector<PageImage> renderPages(const std::string& path, double dpi = 144);

// True when the colour covers the four points 1.8 points diagonally off
// (x, y): a filled mark (a square or disc of half-size 3) stands centred
// there, within about a point, whatever lines pass through it level or
// steeply.
bool markAt(const PageImage& page, const Colour& colour, double x, double y);

// Expects a table outline's rows (rowHeight high, numbered from 0 at the
// bottom) named in grey to be shaded grey and its other rows to be
// white, judged across the table's width away from its lines.
void expectGreyRows(const PageImage& page, const Box& table, double rowHeight,
                    const std::vector<int>& grey, const std::string& what);

// A run of text that a page shows in one piece: its origin (the start of
// its baseline) and its advance width, in points.
struct ShownText {
    int page = 0;  // from 0
    double x = 0, y = 0, width = 0;
    std::string text;
};

// Every run of text on the pages of a file, in the order shown, as
// Ghostscript's text device finds it (to the nearest point), pages being
// pageHeight points high. A run ends where the next character does not
// follow on along the same baseline.
std::vector<ShownText> shownTexts(const std::string& path, double pageHeight);

// The first run of text on the page that reads exactly so; fails the
// calling test and gives an empty run when there is none.
ShownText findText(const std::vector<ShownText>& texts, int page, const std::string& text);

// The text of the run that starts within a point of (x, y) on the page,
// or empty when none does.
std::string textAt(const std::vector<ShownText>& texts, int page, double x, double y);

#endif
