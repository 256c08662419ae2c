// What tressik reads: its command line's settings, the results table's
// lines and the sums rows of the extra resources.
#ifndef TRESSIK_READING_H
#define TRESSIK_READING_H

#include <string>
#include <vector>

#include "resultset.h"
#include "settings.h"

// The settings that follow the file name on the command line.
extern const std::vector<Setting> settingsAfterFilename;

// The number of combinations in the first selection-size group: the
// denominator of every percentage.
int groupCount(ResultSet& res, const std::string& tbl);

// The points of one line, one per group the group count found in res: a
// line of any other length was read from a table that changed since, and
// ends the run.
std::vector<double> readLine(const ResultSet& res, const std::string& tbl,
                             const std::string& column, int order);

// The sums rows of the resources counted per increment, each an extra line.
ResultSet loadIncrementSums(Connection& dataconn);

// The sums row's colour components, red first, each read as a number.
std::string colorOf(const ResultSet& sums);

// Stored text picks a glyph procedure by name, so only the document's own
// glyphs are let through: any other ends the run.
void checkGlyph(const ResultSet& sums);

// The name of every sums row, from the first.
std::vector<std::string> namesOf(ResultSet& sums);

#endif
