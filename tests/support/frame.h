// The lines of the report frame that every document shares, and those both
// graphs share, typed out as a document must read them, each line ending in
// a line feed.
#ifndef TEST_FRAME_H
#define TEST_FRAME_H

#include <string>

extern const std::string frameHeader;        // six comment lines, the dictionary, inch, cm, a rule
extern const std::string pageSetupLine;      // the landscape page of 11 by 8.5 inches
extern const std::string drawTableComments;  // the two comment lines before drawTable
extern const std::string tableColumnComment; // the comment line before tableColumn
extern const std::string closingLines;       // newpath, end, showpage, %%EOF
// The lines both graph documents define alike between their cell and
// label constants: BUFFER, BORDERX, BORDERY, GRIDX, GRIDY and GS.
extern const std::string graphPlacementLines;

#endif
