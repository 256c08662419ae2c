// The frame of kelvory's two-page report: parameters and procedures,
// the page-2 table outlines and labels, and the closing lines.
#ifndef KELVORY_PS_H
#define KELVORY_PS_H

#include <ostream>
#include <string>

// Frame header, chart and page-2 parameters, page set-up, the procedures
// drawGrid, drawBar, drawTable and tableColumn, then the grid itself.
void printFile(std::ostream& out, int numticks, int neverrows, int partners, int point,
               std::string runname);

// Ends page 1; outlines and label columns of the page-2 tables, size being
// the number of never-selectable racks.
void printTables(std::ostream& out, int size);

// The closing lines.
void printFooter(std::ostream& out);

#endif
