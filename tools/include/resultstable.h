// What the programs that read a run's results table share: the failure when
// two of their readings of it disagree.
#ifndef RESULTSTABLE_H
#define RESULTSTABLE_H

#include <string>

#include "failure.h"

// Ends the run with one message and status 1: two readings of the results
// table named table disagree, so it changed while the report was made.
[[noreturn]] inline void failResultsTableChanged(const std::string& table)
{
    failRun("The results table \"" + table + "\" changed while the report was being made.");
}

#endif
