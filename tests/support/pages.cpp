/*
 * Runs Ghostscript on a PostScript file and turns its output into facts a test can check. All runs
 * go through ghostscript(): the bbox device gives the page count and messages, ppmraw gives pixels
 * that renderPages() cuts into PageImage objects, and txtwrite gives text, plain or as
 * per-character markup that shownTexts() joins into runs. Results are in points with y upward,
 * while pixel rows and the text markup count downward, so the code flips y with the page height at
 * each crossing. Colours are matched through near(), which allows small differences.
 */
#include "pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "files.h"
#include "processes.h"

namespace {

// Ghostscript on a file, quietly and safely, to the device.
Outcome ghostscript(const std::string& device, const std::vector<std::string>& options,
                    const std::string& path)
{
    // -dBATCH and -dNOPAUSE make Ghostscript run through the pages and quit instead of waiting for
    // input. -q keeps its banner off standard output, which carries the page data when a caller
    // passes "-sOutputFile=-".
    std::vector<std::string> args = {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=" + device};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(path);
    return runProgram("/usr/bin/gs", args);
}

}  // namespace

Rendering renderPostScript(const std::string& path)
{
    Outcome outcome = ghostscript("bbox", {}, path);
    Rendering rendering;
    rendering.status = outcome.status;
    rendering.messages = outcome.out + outcome.err;
    std::istringstream lines(outcome.err);
    std::string line;
    // The bbox device writes one such line per page to standard error, so counting them counts
    // pages. Its "%%HiResBoundingBox:" lines do not match the prefix.
    while (std::getline(lines, line))
        if (line.rfind("%%BoundingBox:", 0) == 0)
            ++rendering.pages;
    return rendering;
}

std::string postScriptText(const std::string& path)
{
    return ghostscript("txtwrite", {"-sOutputFile=-"}, path).out;
}

void expectCleanRendering(const std::string& path, int pages)
{
    Rendering rendering = renderPostScript(path);
    EXPECT_EQ(rendering.status, 0) << path << ":\n" << rendering.messages;
    EXPECT_EQ(rendering.pages, pages) << path << ":\n" << rendering.messages;
    EXPECT_EQ(rendering.messages.find("Error"), std::string::npos)
        << path << ":\n" << rendering.messages;
}

Colour rgb(double red, double green, double blue)
{
    // Rounds to the nearest level: 0.8 gives 204, and 0.5, at 127.5, gives 128.
    auto level = [](double component) { return static_cast<int>(std::lround(component * 255)); };
    return {level(red), level(green), level(blue)};
}

bool near(const Colour& a, const Colour& b, int tolerance)
{
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}

PageImage::PageImage(int columns, int rows, double dpi, std::vector<unsigned char> pixels)
    : columns(columns), rows(rows), dpi(dpi), pixels(std::move(pixels))
{
}

double PageImage::pixel() const
{
    return 72 / dpi;
}

double PageImage::width() const
{
    return columns * pixel();
}

double PageImage::height() const
{
    return rows * pixel();
}

Colour PageImage::at(double x, double y) const
{
    // At 144 dpi a pixel is 0.5 points, so on a page 612 points high (10, 10) falls in column 20
    // and row (612 - 10) / 0.5 = 1204. Floor puts a point just left of or above the page at -1,
    // which counts as off the page; a plain cast would fold it into column or row 0.
    int column = static_cast<int>(std::floor(x / pixel()));
    int row = static_cast<int>(std::floor((height() - y) / pixel()));
    if (column < 0 || column >= columns || row < 0 || row >= rows)
        return white;
    const unsigned char* p = &pixels[(static_cast<size_t>(row) * columns + column) * 3];
    return {p[0], p[1], p[2]};
}

namespace {

// The pixels whose centres lie within the box, as column and row ranges.
struct Span {
    int firstColumn, lastColumn, firstRow, lastRow;
};

Span pixelsWithin(const Box& box, double pixel, double height, int columns, int rows)
{
    Span s;
    // Column c has its centre at c + 0.5 pixels, hence the 0.5 taken off before rounding inward.
    // With 0.5 point pixels, a box from 10 to 20 gives ceil(19.5) = 20 to floor(39.5) = 39. The
    // clamps keep the indices inside the pixel array, which extent() and share() read without a
    // check of their own.
    s.firstColumn = std::max(0, static_cast<int>(std::ceil(box.left / pixel - 0.5)));
    s.lastColumn = std::min(columns - 1, static_cast<int>(std::floor(box.right / pixel - 0.5)));
    s.firstRow = std::max(0, static_cast<int>(std::ceil((height - box.top) / pixel - 0.5)));
    s.lastRow = std::min(rows - 1, static_cast<int>(std::floor((height - box.bottom) / pixel - 0.5)));
    return s;
}

}  // namespace

Box PageImage::extent(const Colour& colour, const Box& within) const
{
    Span s = pixelsWithin(within, pixel(), height(), columns, rows);
    // The extremes start beyond opposite ends, so the first match sets all four, and right still
    // at -1 means there was none.
    int left = columns, right = -1, top = rows, bottom = -1;
    for (int row = s.firstRow; row <= s.lastRow; ++row)
        for (int column = s.firstColumn; column <= s.lastColumn; ++column) {
            const unsigned char* p = &pixels[(static_cast<size_t>(row) * columns + column) * 3];
            if (near({p[0], p[1], p[2]}, colour)) {
                left = std::min(left, column);
                right = std::max(right, column);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    if (right < 0)
        return {};
    // The far edges add 1 because a pixel reaches to the start of the next: columns 20 to 39 at
    // 0.5 points span 10 to 20.
    return {left * pixel(), height() - (bottom + 1) * pixel(), (right + 1) * pixel(),
            height() - top * pixel()};
}

double PageImage::share(const Colour& colour, const Box& within) const
{
    Span s = pixelsWithin(within, pixel(), height(), columns, rows);
    int all = 0, matching = 0;
    for (int row = s.firstRow; row <= s.lastRow; ++row)
        for (int column = s.firstColumn; column <= s.lastColumn; ++column) {
            const unsigned char* p = &pixels[(static_cast<size_t>(row) * columns + column) * 3];
            ++all;
            if (near({p[0], p[1], p[2]}, colour))
                ++matching;
        }
    // A box that covers no pixel centre gives 0 instead of a division by zero.
    return all == 0 ? 0 : static_cast<double>(matching) / all;
}

bool markAt(const PageImage& page, const Colour& colour, double x, double y)
{
    for (double dx : {-1.8, 1.8})
        for (double dy : {-1.8, 1.8})
            if (!near(page.at(x + dx, y + dy), colour))
                return false;
    return true;
}

void expectGreyRows(const PageImage& page, const Box& table, double rowHeight,
                    const std::vector<int>& grey, const std::string& what)
{
    const Colour shade = rgb(0.8, 0.8, 0.8);
    int rows = static_cast<int>(std::lround((table.top - table.bottom) / rowHeight));
    for (int row = 0; row < rows; ++row) {
        double bottom = table.bottom + row * rowHeight;
        // The inset of 3 points on each side means a row must be more than 6 points high to leave
        // a band to judge.
        Box band = {table.left + 3, bottom + 3, table.right - 3, bottom + rowHeight - 3};
        bool shaded = std::find(grey.begin(), grey.end(), row) != grey.end();
        double greyShare = page.share(shade, band);
        // The limits lie far apart: a grey row may have other paint, such as text, over much of
        // its shading, while any other row may show hardly any grey.
        if (shaded)
            EXPECT_GT(greyShare, 0.4) << what << ": row " << row << " from the bottom is not grey";
        else
            EXPECT_LT(greyShare, 0.01) << what << ": row " << row << " from the bottom is grey";
    }
}

namespace {

// Reads one number of a binary PPM header, skipping blanks and comments.
bool headerNumber(const std::string& data, size_t& at, int& value)
{
    while (at < data.size()) {
        if (data[at] == '#') {
            while (at < data.size() && data[at] != '\n')
                ++at;
        } else if (std::isspace(static_cast<unsigned char>(data[at]))) {
            ++at;
        } else {
            break;
        }
    }
    size_t start = at;
    value = 0;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])))
        value = value * 10 + (data[at++] - '0');
    // at now stands on the first character after the digits; renderPages() relies on this to skip
    // exactly one blank after the last number.
    return at > start;
}

}  // namespace

std::vector<PageImage> renderPages(const std::string& path, double dpi)
{
    std::ostringstream resolution;
    resolution << "-r" << dpi;
    // One alpha bit turns antialiasing off, so edges keep the painted colour instead of blends
    // that near() would reject.
    Outcome gs = ghostscript("ppmraw",
                             {resolution.str(), "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
                              "-sOutputFile=-"},
                             path);
    std::vector<PageImage> pages;
    EXPECT_EQ(gs.status, 0) << path << ": " << gs.err;
    const std::string& data = gs.out;
    size_t at = 0;
    // The pages follow one another directly, each with its own header. A maxval of 255 means one
    // byte per component, which the size below counts on.
    while (at + 2 <= data.size() && data.compare(at, 2, "P6") == 0) {
        at += 2;
        int columns = 0, rows = 0, maxval = 0;
        if (!headerNumber(data, at, columns) || !headerNumber(data, at, rows) ||
            !headerNumber(data, at, maxval) || maxval != 255)
            break;
        ++at;  // the single blank before the pixels
        size_t size = static_cast<size_t>(columns) * rows * 3;
        if (at + size > data.size())
            break;
        pages.emplace_back(columns, rows, dpi,
                           std::vector<unsigned char>(data.begin() + at, data.begin() + at + size));
        at += size;
    }
    // Bytes left unread when the loop stops fail the test, though the pages read before them are
    // still returned.
    EXPECT_EQ(at, data.size()) << path << ": Ghostscript's pages ended early";
    return pages;
}

namespace {

std::string attribute(const std::string& line, const std::string& name)
{
    size_t start = line.find(" " + name + "=\"");
    if (start == std::string::npos)
        return "";
    // The 3 covers the blank, the equals sign and the quote. Searching with the leading blank
    // keeps a name from matching the tail of a longer one.
    start += name.size() + 3;
    return line.substr(start, line.find('"', start) - start);
}

std::string unescaped(const std::string& text)
{
    // The ampersand comes last so that an escaped ampersand followed by "lt;" is not decoded a
    // second time into "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    std::string result = text;
    for (const auto& entity : entities)
        for (size_t at = result.find(entity.first); at != std::string::npos;
             at = result.find(entity.first, at + 1))
            result.replace(at, std::string(entity.first).size(), entity.second);
    return result;
}

}  // namespace

std::vector<ShownText> shownTexts(const std::string& path, double pageHeight)
{
    Outcome gs = ghostscript("txtwrite", {"-dTextFormat=0", "-sOutputFile=-"}, path);
    EXPECT_EQ(gs.status, 0) << path << ": " << gs.err;
    std::vector<ShownText> texts;
    int page = -1;
    bool inRun = false;
    double lastRight = 0, lastY = 0;
    for (const std::string& line : linesOf(gs.out)) {
        if (line.rfind("<page", 0) == 0) {
            ++page;
            inRun = false;
        } else if (line.rfind("<span", 0) == 0 || line.rfind("</span", 0) == 0) {
            inRun = false;
        } else if (line.rfind("<char", 0) == 0) {
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            std::istringstream(attribute(line, "bbox")) >> x0 >> y0 >> x1 >> y1;
            // The markup measures down from the top: with pageHeight 612, a y0 of 512 becomes 100.
            double y = pageHeight - y0;
            // A jump along the baseline starts a new run.
            if (!inRun || std::abs(x0 - lastRight) > 1 || y != lastY) {
                texts.push_back({page, x0, y, 0, ""});
                inRun = true;
            }
            texts.back().text += unescaped(attribute(line, "c"));
            // Measured from the run's origin, so it grows with each character: 100 to 106 and then
            // 106 to 112 give 12. A next character at 114 would be 2 points off and start a new
            // run.
            texts.back().width = x1 - texts.back().x;
            lastRight = x1;
            lastY = y;
        }
    }
    return texts;
}

ShownText findText(const std::vector<ShownText>& texts, int page, const std::string& text)
{
    for (const ShownText& shown : texts)
        if (shown.page == page && shown.text == text)
            return shown;
    ADD_FAILURE() << "no text \"" << text << "\" on page " << page + 1;
    return {};
}

std::string textAt(const std::vector<ShownText>& texts, int page, double x, double y)
{
    for (const ShownText& shown : texts)
        if (shown.page == page && std::abs(shown.x - x) <= 1 && std::abs(shown.y - y) <= 1)
            return shown.text;
    return "";
}
