// The selection-success report's own pieces: per-rack selection counts, the
// bars of page 1, the never-selectable and run columns of page 2, and the
// combinations file.
#ifndef KELVORY_KELVORY_H
#define KELVORY_KELVORY_H

#include <ostream>
#include <string>
#include <vector>

#include "resultset.h"

// Per rack index, how many of the successful selection strings in data
// select the rack. Without any string, one zero per row of racks, counted
// on run's connection.
std::vector<int> figureSucceeds(ResultSet data, ResultSet run);

// The bars of page 1, highest percentage first; racks of partner "Unknown"
// and never-selectable racks get none. Equal values put the later rack first.
void calcBars(const std::vector<int>& succeeds, const std::vector<std::string>& notavail,
              const std::vector<std::string>& names, const std::vector<std::string>& partners,
              int numsucceeds, std::vector<std::string>& namelist,
              std::vector<double>& valuelist);

// One drawBar line per bar.
void printBars(std::ostream& out, const std::vector<std::string>& namelist,
               const std::vector<double>& valuelist);

// The never-selectable column, and a second one when there are more than 30.
void calcNever(std::ostream& out, const std::vector<std::string>& notavail);

// The tab-separated combinations file: acronyms, partners, then one line per
// successful selection string. data's cursor ends past its rows.
void calcCombos(const std::vector<std::string>& names, const std::vector<std::string>& partners,
                ResultSet& data, std::ostream& combos);

// The run table's value column: the run's nine allowances as stored.
void calcFooter(std::ostream& out, ResultSet& run);

#endif
