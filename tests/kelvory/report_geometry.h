// Where the selection-success report puts things, worked out from the
// constants its document defines, in points from the page's lower-left
// corner.
#ifndef REPORT_GEOMETRY_H
#define REPORT_GEOMETRY_H

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages.h"

namespace report {

const double pageHeight = 8.5 * inch;
const Colour barColour = rgb(0.6157, 0.5451, 1);

// Page 1: slots of 22.5 cm shared out, at most 0.75 cm each, the chart
// centred on the page's width and its 0 to 100 % span on its height.
const double tenHeight = 1.5 * cm;
inline double tickWidth(int numticks)
{
    return std::min(22.5 * cm / numticks, 0.75 * cm);
}
inline double gridX(int numticks)
{
    return 5.5 * inch - numticks * tickWidth(numticks) / 2;
}
const double gridY = 4.25 * inch - tenHeight * 5 + 0.5 * cm;

// The rectangle of bar index of a chart of numticks bars: centred in its
// slot, half the slot wide, standing on the baseline.
inline Box bar(int numticks, int index, double value)
{
    double left = gridX(numticks) + index * tickWidth(numticks) + tickWidth(numticks) / 4;
    return {left, gridY, left + tickWidth(numticks) / 2, gridY + value / 10 * tenHeight};
}

// Expects page 1 to show one bar per value from slot 0 on, each filled with
// the bar colour inside its black outline of 1 point.
inline void expectBars(const PageImage& page, const std::vector<double>& values,
                       const std::string& what)
{
    int numticks = static_cast<int>(values.size());
    for (int i = 0; i < numticks; ++i) {
        Box expected = bar(numticks, i, values[i]);
        std::string which = what + ", bar " + std::to_string(i);
        Box slot = {gridX(numticks) + i * tickWidth(numticks), gridY - 1,
                    gridX(numticks) + (i + 1) * tickWidth(numticks), 8 * inch};
        Box filled = page.extent(barColour, slot);
        // The outline covers half a point of the fill.
        EXPECT_NEAR(filled.left, expected.left + 0.5, 1) << which;
        EXPECT_NEAR(filled.right, expected.right - 0.5, 1) << which;
        EXPECT_NEAR(filled.bottom, expected.bottom + 0.5, 1) << which;
        EXPECT_NEAR(filled.top, expected.top - 0.5, 1) << which;
        double middle = (expected.bottom + expected.top) / 2;
        EXPECT_TRUE(near(page.at(expected.left, middle), black)) << which << ": left edge";
        EXPECT_TRUE(near(page.at(expected.right, middle), black)) << which << ": right edge";
        EXPECT_TRUE(near(page.at((expected.left + expected.right) / 2, expected.top), black))
            << which << ": top edge";
    }
}

// Page 2.
const double fontSize = 12;
const double textCell = 2 * inch;
const double numberCell = 1 * inch;
const double pageBorder = 0.5 * inch;
const double resourcesX = pageBorder;
const double resourcesY = 8.5 * inch - pageBorder - 11 * fontSize;
const double neverX = pageBorder;
inline double neverY(int neverrows)
{
    return resourcesY - pageBorder - (neverrows + 1) * fontSize;
}
const double runX = pageBorder + 2 * textCell + pageBorder;
const double runY = resourcesY - pageBorder - 10 * fontSize;

// The baseline of a table entry in the row counted from 0 at the bottom
// of a table whose lower edge is at bottom.
inline double entryY(double bottom, int row)
{
    return bottom + row * fontSize + 2;
}

}  // namespace report

#endif
