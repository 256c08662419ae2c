// The average-runtime graph document: success against mean runtime of the
// successful combinations on page 1, the same pairs as a table on page 2.
#ifndef PORDIN_PS_H
#define PORDIN_PS_H

#include <ostream>
#include <vector>

// The whole document; datax holds the mean runtimes in hours and datay the
// success percentages, pairwise, at least one pair.
void printFile(std::ostream& out, int ticksize, std::vector<double> datax,
               std::vector<double> datay);

#endif
