// halvane: fills a planning run's results table with random rack
// combinations, numcombos of them for every selection size from the run's
// minimum to its maximum.
#include "halvane.h"

#include <algorithm>
#include <cstdlib>
#include <locale>
#include <set>
#include <sstream>
#include <stdexcept>

#include "planning.h"
#include "table.h"

void getStatus(int idx, Connection& conn, std::vector<int>& r, std::vector<int>& s,
               std::vector<int>& a, std::vector<int>& o, std::vector<int>& k)
{
    std::vector<int>* lists[] = {&r, &s, &a, &o, &k};
    for (std::vector<int>* list : lists)
        list->clear();

    ResultSet rackstatus(&conn);
    rackstatus.query << "select selection.* from selection,racks where run=" << idx
                     << " and rack=racks.idx order by rack asc";
    rackstatus.store();
    int rackfield = rackstatus.fieldNumber("rack");
    int statusfield = rackstatus.fieldNumber("status");
    while (rackstatus.next()) {
        int current = truncateToInt(rackstatus[statusfield]);
        int racknum = truncateToInt(rackstatus[rackfield]);
        if (current >= 0 && current <= 4)
            lists[current]->push_back(racknum);
    }
}

bool getSAMS(Connection& conn, std::vector<int>& needssams, int& hassams)
{
    ResultSet sams(&conn);
    sams.query << "select idx from racks where sams=2";
    sams.store();
    if (sams.size() == 0)
        return false;
    sams.next();
    hassams = truncateToInt(sams["idx"]);

    sams.query << "select idx from racks where sams=1";
    sams.store();
    while (sams.next())
        needssams.push_back(truncateToInt(sams["idx"]));
    return true;
}

RunParams getRunParams(int idx, Connection& conn)
{
    ResultSet runparams(&conn);
    runparams.query << "select min,max,tblname,numcombos,newsams from runs where idx=" << idx;
    runparams.store();
    runparams.next();
    RunParams params;
    params.min = truncateToInt(runparams["min"]);
    params.max = truncateToInt(runparams["max"]);
    params.numcombos = truncateToInt(runparams["numcombos"]);
    params.tblname = std::string(runparams["tblname"]);
    params.sams = double(runparams["newsams"]) != 0;
    return params;
}

std::string limitProblem(int min, int max, std::size_t always, std::size_t selectable)
{
    long long alwaysCount = static_cast<long long>(always);
    long long total = alwaysCount + static_cast<long long>(selectable);
    std::ostringstream message;
    if (min > max)
        message << "Minimum number of racks is greater than maximum.\n";
    else if (min < alwaysCount)
        message << "Minimum number of racks is set too low for number of always-selected.\n";
    else if (max > total)
        message << "Maximum number of racks is set too high for number of selectable: " << max
                << " vs. " << total << "\n";
    return message.str();
}

namespace {

// The longest column name the server accepts, in characters.
const std::size_t maxColumnNameLength = 64;

// The selection string's column holds this many characters.
const std::size_t maxRacks = 255;

// The server compares column names without letter case, in every script:
// the UTF-8 text decoded and each character lowered.
std::wstring caseFolded(const std::string& name)
{
    static const std::locale unicode = [] {
        try {
            return std::locale("C.UTF-8");
        } catch (const std::runtime_error&) {
            return std::locale::classic();
        }
    }();
    const std::ctype<wchar_t>& ctype = std::use_facet<std::ctype<wchar_t>>(unicode);
    std::wstring folded;
    for (std::size_t i = 0; i < name.size();) {
        unsigned char lead = static_cast<unsigned char>(name[i]);
        std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        wchar_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            unsigned char next = i + k < name.size() ? static_cast<unsigned char>(name[i + k]) : 0;
            if ((next & 0xC0) != 0x80) {  // not UTF-8: the byte stands for itself
                length = 1;
                c = lead;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        folded += ctype.tolower(c);
        i += length;
    }
    return folded;
}

// Characters of UTF-8 text: every byte that does not continue a character.
std::size_t characters(const std::string& text)
{
    return std::count_if(text.begin(), text.end(),
                         [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string extraColumnProblem(const std::vector<std::string>& stems)
{
    std::set<std::wstring> taken;
    for (const Column& column : fixedColumns())
        taken.insert(caseFolded(column.name));
    for (const std::string& stem : stems) {
        for (const std::string& name : {extraTotalColumn(stem), extraExceededColumn(stem)}) {
            if (characters(name) > maxColumnNameLength)
                return "Extra result column \"" + name + "\" is longer than " +
                       std::to_string(maxColumnNameLength) + " characters.\n";
            if (!taken.insert(caseFolded(name)).second)
                return "Extra result column \"" + name +
                       "\" clashes with another column of the results table.\n";
        }
    }
    return "";
}

}  // namespace

std::string inputProblem(const RunParams& params, const std::vector<int>& racknumbers,
                         const RackLists& statuses, const RackLists& constraints,
                         const std::vector<std::string>& stems)
{
    if (params.numcombos < 0)
        return "Number of combinations is negative: " + std::to_string(params.numcombos) + "\n";

    for (int rack : racknumbers)
        if (rack < 0)
            return "Rack number " + std::to_string(rack) + " in the rack table is below 0.\n";

    std::string extra = extraColumnProblem(stems);
    if (!extra.empty())
        return extra;

    if (racknumbers.size() > maxRacks)
        return "Too many racks for the selection string: " + std::to_string(racknumbers.size()) +
               " vs. " + std::to_string(maxRacks) + "\n";

    std::set<int> withStatus;
    for (const std::vector<int>& list : statuses)
        for (int rack : list)
            if (!withStatus.insert(rack).second)
                return "Rack " + std::to_string(rack) +
                       " has more than one selection status in this run.\n";

    for (const std::vector<int>& constraint : constraints)
        for (int rack : constraint)
            if (!std::binary_search(racknumbers.begin(), racknumbers.end(), rack))
                return "A constraint of this run names rack " + std::to_string(rack) +
                       ", which is not in the rack table.\n";
    return "";
}

Combo makeFacilitiesCombo(int size, RackLists triggers, RackLists constraints, std::vector<int> a,
                          std::vector<int> selectable)
{
    Combo combo(a);
    int always = static_cast<int>(a.size());
    int limit = static_cast<int>(selectable.size());
    size = std::min(size, always + limit);
    for (int j = always; j < size; ++j) {
        int idx;
        do
            idx = selectable[truerand(limit)];
        while (combo[idx]);
        combo[idx] = true;
    }
    constrain(combo, triggers, constraints);
    return combo;
}

void constrain(Combo& combo, const RackLists& triggers, const RackLists& constraints)
{
    for (std::size_t n = 0; n < triggers.size(); ++n)
        for (int trigger : triggers[n])
            if (combo[trigger])
                for (int rack : constraints[n])
                    combo[rack] = true;
}

int truerand(int limit)
{
    const long top = 2147483647;
    long threshold = top - top % limit;
    long r = random();
    while (r > threshold)
        r = random();
    return static_cast<int>(r % limit);
}

int needsSAMS(Combo combo, std::vector<int> needssams, int hassams)
{
    for (int rack : needssams) {
        if (combo[rack]) {
            combo[hassams] = true;
            return 1;
        }
    }
    return 0;
}

// Tests build this unit without the program's entry point.
#ifndef HALVANE_NO_MAIN

#include <ctime>
#include <iostream>
#include <new>

namespace {

// All five settings from the command line, or all five defaults.
ConnectionSettings commandLineSettings(int argc, char** argv)
{
    return argc == 7 ? settingsFromWords(argv + 2) : ConnectionSettings();
}

void generate(const RunParams& params, const RackLists& triggers, const RackLists& constraints,
              const std::vector<int>& a, const std::vector<int>& selectable,
              const std::vector<int>& needssams, int hassams, ResultSet& outputdb)
{
    const std::string insert = "insert into " + ResultSet::quotedIdentifier(params.tblname) +
                               " (combonum,selectednum,selects,needssams) values (";
    for (int n = params.min; n <= params.max; ++n) {
        for (int j = 0; j < params.numcombos; ++j) {
            Combo combo = makeFacilitiesCombo(n, triggers, constraints, a, selectable);
            int combosams = params.sams ? needsSAMS(combo, needssams, hassams) : 0;
            // The selection string holds only the digits 0 and 1.
            outputdb.query << insert << j << "," << n << ",'" << combo << "'," << combosams
                           << ")";
            outputdb.store();
        }
    }
}

int run(int argc, char** argv)
{
    if (argc <= 1) {
        std::cout << "Usage: " << (argc > 0 ? argv[0] : "halvane")
                  << " <idx> [<host> <user> <pass> <db> <outputdb>]\n";
        return 0;
    }
    int idx = leadingInt(argv[1]);
    ConnectionSettings settings = commandLineSettings(argc, argv);

    Connection conn = ResultSet::makeConn(settings.host, settings.user, settings.pass, settings.db);
    Connection outputconn =
        ResultSet::makeConn(settings.host, settings.user, settings.pass, settings.outputdb);

    RackLists triggers, constraints;
    getConstraints(idx, conn, triggers, constraints, triggerByIntegerPart);

    std::vector<int> r, s, a, o, k;
    getStatus(idx, conn, r, s, a, o, k);
    std::vector<int> selectable = r;
    selectable.insert(selectable.end(), s.begin(), s.end());

    Combo::init(conn);
    RunParams params = getRunParams(idx, conn);

    std::vector<int> needssams;
    int hassams = 0;
    if (params.sams && !getSAMS(conn, needssams, hassams)) {
        std::cout << "Problem in the SAMS table, which is needed for this run.\n";
        return 1;
    }

    // Every refusal is made before the results table is dropped, so that a
    // refused run keeps the earlier table and its evaluated rows. The limit
    // checks come first; the extra columns are read only for the later ones.
    std::string problem = limitProblem(params.min, params.max, a.size(), selectable.size());
    if (!problem.empty()) {
        std::cout << problem;
        return 1;
    }
    std::vector<std::string> stems = getSumsStems(conn);
    problem = inputProblem(params, Combo::rackNumbers(), {r, s, a, o, k}, constraints, stems);
    if (!problem.empty()) {
        std::cout << problem;
        return 1;
    }

    ResultSet outputdb(&outputconn);
    makeTable(params.tblname, outputdb);
    for (const std::string& stem : stems)
        addExtraColumns(params.tblname, stem, outputdb);

    srandom(static_cast<unsigned>(time(0)));
    generate(params, triggers, constraints, a, selectable, needssams, hassams, outputdb);
    return 0;
}

int fail(const std::string& message)
{
    std::cout << message << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // The run's own checks keep these from arising; should one still reach
    // here, the run ends with one message rather than an abort.
    try {
        return run(argc, argv);
    } catch (Errors::NotInitialized* e) {
        delete e;
        return fail("The rack list was used before it was loaded.");
    } catch (Errors::OutOfBounds* e) {
        delete e;
        return fail("A rack number lies outside the rack table.");
    } catch (Errors::DatabaseError* e) {
        delete e;
        return fail("The rack table holds no racks.");
    } catch (const std::bad_alloc&) {
        return fail("Out of memory.");
    } catch (const std::exception& e) {
        return fail(std::string("Unexpected failure: ") + e.what());
    } catch (...) {
        return fail("Unexpected failure.");
    }
}

#endif
