/*
 * Defines the layout of a run's results table and builds the statements that create, extend and
 * fill it. The fixed columns are assembled once from families of related names and then feed the
 * create statement, whether for the real table or a temporary one. Extra column pairs are appended
 * afterwards by alter statements, so the table must exist first. Inserts name their columns, which
 * leaves the remaining ones to their defaults. Statement building is partly separate from sending,
 * so that the same text can also be judged without being run.
 */
#include "table.h"

#include "planning.h"

namespace {

// These names become column name suffixes, and their order is the column order within a family.
const char* const modules[] = {"AIR", "APM",  "CAM",  "HAB",  "JEM",  "JEMEF",
                               "JEMELMPS", "LAB", "NOD1", "NOD2", "NOD3", "TRUSS"};

void add(std::vector<Column>& columns, const std::string& name, const std::string& type)
{
    columns.push_back({name, type});
}

// Appends 12 columns, for example power_ttl_AIR through power_ttl_TRUSS for the stem power_ttl.
void perModule(std::vector<Column>& columns, const std::string& stem, const std::string& type)
{
    for (const char* module : modules)
        add(columns, stem + "_" + module, type);
}

// A family with an overall total: stem_ttl per module, stem_ttl,
// stem_xcd per module, stem_xcd.
void familyWithTotal(std::vector<Column>& columns, const std::string& stem,
                     const std::string& exceededType)
{
    // One call adds 26 columns: 12 totals, their sum column, 12 flags and the overall flag.
    perModule(columns, totalColumn(stem), "double");
    add(columns, totalColumn(stem), "double");
    perModule(columns, exceededColumn(stem), "int");
    add(columns, exceededColumn(stem), exceededType);
}

// A family without an overall total: totals and flags per module, then
// the overall exceeded column.
void familyPerModule(std::vector<Column>& columns, const std::string& ttlStem,
                     const std::string& xcdStem, const std::string& exceeded,
                     const std::string& exceededType)
{
    // One call adds 25 columns. The overall name is passed separately because it does not always
    // equal xcdStem.
    perModule(columns, ttlStem, "double");
    perModule(columns, xcdStem, "int");
    add(columns, exceeded, exceededType);
}

// The order of the calls is the table's column order. Together they yield 384 columns.
std::vector<Column> buildFixedColumns()
{
    std::vector<Column> columns;
    // Inserts leave idx out, so the server numbers the rows itself.
    add(columns, "idx", "int not null auto_increment primary key");
    // The width matches the limit of 255 racks that inputProblem enforces, one character per rack.
    add(columns, "selects", "varchar(255)");
    add(columns, "combonum", "int");
    add(columns, "selectednum", "int");
    // Inserts do not mention this column, so a new row starts at 0.
    add(columns, "finished", "int default 0");
    add(columns, "needssams", "int");

    familyWithTotal(columns, "power", "int");
    familyWithTotal(columns, "energy", "int");
    familyWithTotal(columns, "energy_crewtend", "double");

    familyPerModule(columns, "LTL_ttl", "LTL_xcd", "LTL_xcd", "double");
    familyPerModule(columns, "MTL_ttl", "MTL_xcd", "MTL_xcd", "double");
    // Here the overall column is MTL_simul_xcd while the per-module flags are named
    // MTL_xcd_simul_AIR and so on; the two word orders differ.
    familyPerModule(columns, "MTL_ttl_simul", "MTL_xcd_simul", "MTL_simul_xcd", "double");
    familyPerModule(columns, "LTL_ttl_simul", "LTL_xcd_simul", "LTL_simul_xcd", "double");
    familyPerModule(columns, "MTL_crewtend_ttl", "MTL_crewtend_xcd", "MTL_crewtend_xcd", "double");
    familyPerModule(columns, "LTL_crewtend_ttl", "LTL_crewtend_xcd", "LTL_crewtend_xcd", "double");
    familyPerModule(columns, "acoustics_ttl", "acoustics_xcd", "acoustics_xcd", "int");
    familyPerModule(columns, "acoustics_ttl_simul", "acoustics_xcd_simul", "acoustics_xcd_simul",
                    "int");
    familyPerModule(columns, "acoustics_crewtend_ttl", "acoustics_crewtend_xcd",
                    "acoustics_crewtend_xcd", "int");

    const char* const stems[] = {
        "nominal_uplink",   "peak_uplink",     "peak_uplink_duration",   "nominal_downlink",
        "peak_downlink",    "peak_downlink_duration", "nominal_ethernet", "peak_ethernet",
        "peak_ethernet_duration", "nominal_1553", "peak_1553",            "peak_1553_duration",
        "nominal_HRL",      "peak_HRL",        "peak_HRL_duration",      "video_uplink",
        "video_downlink",   "video_rate",      "keepalive",              "middecks",
        "stowage",          "upmass",          "crewtrng",               "crewtime"};
    // Adds a total and a flag for each of the 24 stems, without a split by module.
    for (const char* stem : stems) {
        add(columns, totalColumn(stem), "double");
        add(columns, exceededColumn(stem), "int");
    }

    add(columns, "runtime_ttl", "double");

    // Four stations times three phases give 12 stems and 24 columns, such as cs_p4_asc_xcd
    // followed by cs_p4_asc_ttl. The flag precedes the total here, unlike in the loop above.
    for (const char* station : {"cs_p4", "cs_m20", "cs_m80", "cs_m180"}) {
        for (const char* phase : {"asc", "orb", "desc"}) {
            std::string stem = std::string(station) + "_" + phase;
            add(columns, exceededColumn(stem), "int");
            add(columns, totalColumn(stem), "double");
        }
    }

    add(columns, "any_exceeded_inc", "int");
    add(columns, "any_exceeded_simul", "int");
    return columns;
}

}  // namespace

const std::vector<Column>& fixedColumns()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid for callers.
    static const std::vector<Column> columns = buildFixedColumns();
    return columns;
}

void makeTable(const std::string& tblname, ResultSet& conn)
{
    // Earlier rows are lost at this point, so checks that may refuse the run belong before this
    // call. The if exists clause lets a first run pass without a table to drop.
    conn.query << "drop table if exists " << ResultSet::quotedIdentifier(tblname);
    conn.store();
    createTable(tblname, conn);
}

std::string createStatement(const std::string& tblname, bool temporary)
{
    std::string statement = temporary ? "create temporary table " : "create table ";
    statement += ResultSet::quotedIdentifier(tblname) + " (";
    // Empty before the first column and a comma afterwards, so the list has no leading or trailing
    // comma.
    const char* separator = "";
    for (const Column& column : fixedColumns()) {
        statement += separator + column.name + " " + column.type;
        separator = ",";
    }
    return statement + ") ENGINE=InnoDB";
}

void createTable(const std::string& tblname, ResultSet& conn)
{
    conn.query << createStatement(tblname);
    conn.store();
}

void addExtraColumns(const std::string& tblname, const std::string& outputfield, ResultSet& conn)
{
    // The stem comes from table data, so the column names are quoted, unlike the fixed ones. For a
    // stem cost, the table gains cost_ttl and then cost_xcd.
    std::string table = ResultSet::quotedIdentifier(tblname);
    conn.query << "alter table " << table << " add column "
               << ResultSet::quotedIdentifier(totalColumn(outputfield)) << " double";
    conn.store();
    conn.query << "alter table " << table << " add column "
               << ResultSet::quotedIdentifier(exceededColumn(outputfield)) << " int";
    conn.store();
}

std::string insertStart(const std::string& table)
{
    // The text ends inside the open parenthesis; writeInsert supplies the four values in this
    // column order and closes it.
    return "insert into " + ResultSet::quotedIdentifier(table) +
           " (combonum,selectednum,selects,needssams) values (";
}

void writeInsert(ResultSet& outputdb, const std::string& start, int combonum, int selectednum,
                 const Combo& combo, int combosams)
{
    // The selection string holds only the digits 0 and 1.
    outputdb.query << start << combonum << "," << selectednum << ",'" << combo << "',"
                   << combosams << ")";
}

// The row is sent at once, one statement per combination.
void insertCombination(ResultSet& outputdb, const std::string& start, int combonum,
                       int selectednum, const Combo& combo, int combosams)
{
    writeInsert(outputdb, start, combonum, selectednum, combo, combosams);
    outputdb.store();
}
