// The per-run results table of the output database.
#ifndef HALVANE_TABLE_H
#define HALVANE_TABLE_H

#include <string>
#include <vector>

#include "combo.h"
#include "resultset.h"

// One column of the results table: its name and its definition.
struct Column {
    std::string name;
    std::string type;
};

// The fixed columns of every results table, in table order.
const std::vector<Column>& fixedColumns();

// Drops the table tblname if it exists and creates it with the fixed
// columns, through conn (a result set on the output database).
void makeTable(const std::string& tblname, ResultSet& conn);

// The create statement of makeTable: the table tblname with the fixed
// columns, always InnoDB, so that the readers' snapshots hold on it. As a
// temporary table it hides any table of that name from its own connection
// only, and vanishes with the connection.
std::string createStatement(const std::string& tblname, bool temporary = false);

// Creates the table tblname with the fixed columns (the create statement of
// makeTable).
void createTable(const std::string& tblname, ResultSet& conn);

// Adds the column pair of one `sums` row to the end of the table tblname:
// the total a double, the exceeded flag an int.
void addExtraColumns(const std::string& tblname, const std::string& outputfield, ResultSet& conn);

// The statement text that every insert into table starts with.
std::string insertStart(const std::string& table);

// Writes into outputdb's pending text the insert of one combination, start
// being insertStart of the table.
void writeInsert(ResultSet& outputdb, const std::string& start, int combonum, int selectednum,
                 const Combo& combo, int combosams);

// Sends the insert of one combination (writeInsert's statement).
void insertCombination(ResultSet& outputdb, const std::string& start, int combonum,
                       int selectednum, const Combo& combo, int combosams);

#endif
