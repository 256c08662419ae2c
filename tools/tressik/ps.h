// The resource graph document: a line graph of success per resource by
// number of racks selected on page 1, the same figures as a table on page 2.
#ifndef TRESSIK_PS_H
#define TRESSIK_PS_H

#include <ostream>
#include <string>
#include <vector>

// Everything before the first line: frame, constants and procedures.
void printFile(std::ostream& out);

// Draws the grid over the lines and labels and ends page 1.
void printFooter(std::ostream& out);

// The page-2 outlines and the label column: the fixed resources, then
// sumnames. numpoints is the number of number columns.
void printTable(std::ostream& out, int numpoints, const std::vector<std::string>& sumnames);

// Ends page 2 and the document.
void printTableFooter(std::ostream& out);

// True when name is one of the glyph procedures the document defines.
bool isGlyph(const std::string& name);

#endif
