/*
 * Spells out as string constants the PostScript lines a document is held against, with external
 * linkage only because the included header declares them extern.
 */
#include "frame.h"

const std::string frameHeader =
    "%!PS-Adobe-3.0 EPSF-3.0\n"
    "%%BoundingBox: 0 0 595 842\n"
    "%%Title: increment.ps\n"
    "%%Creator: Wendrake\n"
    "%%CreationDate: Wed Aug 11 15:54:27 2004\n"
    "%%EndComments\n"
    "64 dict begin\n"
    "/inch {72 mul} def\n"
    "/cm {28.34 mul} def\n" +
    std::string(80, '%') + "\n";
const std::string pageSetupLine = "<< /PageSize [11 inch 8.5 inch] >> setpagedevice\n";
const std::string drawTableComments =
    "% x y rows columns cellwidth header? title drawTable\n"
    "% Draws the outline of a table at the specified (x,y) with rows and columns, adding one "
    "extra row for column headers, and centering a title.\n";
const std::string tableColumnComment = "% x y header? title columndata tableColumn\n";
const std::string closingLines = "newpath\nend\nshowpage\n%%EOF\n";
// PostScript's def stores a computed value, so NUMTICKS, TICKWIDTH and TENHEIGHT must be defined
// before these lines run. GRIDX adds back the BUFFER that BORDERX took off: 396 points less half
// of NUMTICKS times TICKWIDTH, which centres that width on an 11 inch page.
const std::string graphPlacementLines =
    "/BUFFER 0.75 inch def\n"
    "/BORDERX 5.5 inch NUMTICKS TICKWIDTH mul 2 div sub BUFFER sub def\n"
    "/BORDERY 4.25 inch TENHEIGHT 5 mul sub BUFFER sub def\n"
    "/GRIDX BORDERX BUFFER add def\n"
    "/GRIDY BORDERY BUFFER add def\n"
    "/GS 3 def % standard dimension of the glyphs in points.\n";
