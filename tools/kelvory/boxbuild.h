// The box-build analysis: how much of a run's allowances the successful
// combinations at its 50 % point use, overall and per partner.
#ifndef KELVORY_BOXBUILD_H
#define KELVORY_BOXBUILD_H

#include <ostream>
#include <string>
#include <vector>

#include "rackmodel.h"
#include "resultset.h"

extern Average allusage;              // mean percentages of the allowances used
extern std::vector<Average> averages; // one per entry of Totals::partners
extern int point;                     // the 50 % point the analysis found
// The selection strings it read there, in ascending order.
extern std::vector<std::string> successfulSelects;

// Runs the whole analysis once, on its own two connections opened with the
// settings kelvory was given, and fills the four globals. The results table
// is read in one snapshot of its own. A rack partner
// that cannot be filed ends the process with a message and status 1.
void boxBuild(int runidx, const std::string& host, const std::string& user,
              const std::string& pass, const std::string& db, const std::string& outputdb);

// The selection size whose count of successful combinations lies nearest
// order (the later size on a tie); the smallest size when none succeeded,
// 0 for an empty table.
int get50Point(Connection& db, int order, const std::string& tblname);

// The selection strings of the successful combinations of size point.
std::vector<std::string> getSelects(Connection& conn, const std::string& tblname, int point);

// Fills allusage with the mean percentages of run's allowances used by
// combinations that together use sum, and returns each partner's share of
// every resource, in percent.
std::vector<Average> calcAverages(const Totals& sum, std::size_t combinations, const Run& run,
                                  Average& allusage);

// The Total column and one column per partner of the resources table.
void writePartnerTable(std::ostream& out);

// The number of partner columns writePartnerTable writes.
int numPartners();

#endif
