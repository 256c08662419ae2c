// kelvory's readings of the planning tables and of the run's results
// table, and the checks made on them before any file is touched.
#ifndef KELVORY_READINGS_H
#define KELVORY_READINGS_H

#include <cstddef>
#include <string>
#include <vector>

#include "resultset.h"

// Every rack's acronym and partner, in ascending rack number.
void loadRacks(Connection& vesk_data, std::vector<std::string>& names,
               std::vector<std::string>& partners);

// Racks are looked up by acronym, so a repeated one would report the first
// rack's figures for both: that ends the run.
void refuseRepeatedAcronyms(const std::vector<std::string>& names);

// The run's selection rows with each rack's acronym, in ascending rack
// number.
ResultSet loadSelectionRows(Connection& vesk_data, int runidx);

// The selection strings of the successful combinations of size target:
// the one statement both readings of the results table send.
ResultSet loadSuccessfulSelections(Connection& vesk_output, const std::string& tblname,
                                   int target);

// The counts, the bars and the combinations file take character p of every
// string as rack p of the rack list: a string of another length ends the
// run.
void requireEveryStringFits(ResultSet data, std::size_t numracks);

// Whether the selection strings of data's rows are those of sorted (in
// ascending order), each as often. The rows are compared where they are
// stored, so that the run holds no second copy of them.
bool sameSelects(ResultSet data, const std::vector<std::string>& sorted);

// The report's page 1 and combinations file come from main's reading of the
// results table, its Total and partner columns from the box-build
// analysis's own: unless both found the same point (target) and the same
// strings (data), the run ends.
void refuseChangedTable(const std::string& tblname, int target, const ResultSet& data);

// The acronyms of the racks that no combination of the run can select.
std::vector<std::string> neverSelectable(const ResultSet& rackdata,
                                         const std::vector<std::vector<int>>& constraints,
                                         const std::vector<std::vector<int>>& triggers,
                                         const std::vector<std::string>& names);

#endif
