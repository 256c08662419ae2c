// What pordin reads: its command line's settings and one point per
// selection size of the results table.
#ifndef PORDIN_READING_H
#define PORDIN_READING_H

#include <string>
#include <vector>

#include "resultset.h"
#include "settings.h"

// The settings that follow the order on the command line. No planning
// database: the graph reads the results table alone.
extern const std::vector<Setting> settingsAfterOrder;

// For each selection size with successful combinations, in one snapshot of
// tbl: their mean runtime into datax and their share of order, in percent,
// into datay, by ascending runtime; one point (0, 0) when there are none.
void readRuntimePoints(Connection& conn, const std::string& tbl, int order,
                       std::vector<double>& datax, std::vector<double>& datay);

#endif
