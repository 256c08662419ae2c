/*
 * Finds the selection size whose number of successful combinations lies nearest half the run's
 * combinations, reads those selections, and turns their summed resource use into percentages.
 * boxBuild drives get50Point, getSelects and calcAverages in that order and leaves the outcome in
 * four globals. writePartnerTable and numPartners read those globals, so boxBuild has to finish
 * before either is called.
 */
#include "boxbuild.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "failure.h"
#include "numbers.h"
#include "postscript.h"
#include "rackmodel.h"
#include "readings.h"
#include "resources.h"

Average allusage;
std::vector<Average> averages;
int point = 0;
// boxBuild leaves this sorted, which the binary search in sameSelects depends on.
std::vector<std::string> successfulSelects;

namespace {

// Ten "(value)" lines of one column of the resources table.
void writeColumnValues(PostScriptOut& ps, const Average& values, bool nanAsZero)
{
    for (const Resource& resource : resources) {
        double value = values.*resource.average;
        if (nanAsZero && std::isnan(value))
            value = 0;
        // Written as a string literal, so even inf or nan stays a valid table entry rather than an
        // undefined name.
        ps << PostScriptOut::literal(value) << "\n";
    }
}

}  // namespace

void boxBuild(int runidx, const std::string& host, const std::string& user,
              const std::string& pass, const std::string& db, const std::string& outputdb)
{
    Connection vesk_data = ResultSet::makeConn(host, user, pass, db);
    Connection vesk_output = ResultSet::makeConn(host, user, pass, outputdb);

    Run run;
    std::vector<Rack> racks;
    getParams(vesk_data, run, runidx, racks);
    // The point and the selections come from two statements; one snapshot makes both see the same
    // rows.
    beginSnapshot(vesk_output);
    point = get50Point(vesk_output, run.numcombos / 2, run.tblname);
    successfulSelects = getSelects(vesk_output, run.tblname, point);
    endSnapshot(vesk_output);

    // The partner list holds every partner text byte for byte, so neither
    // error can arise from the data; should one still, end the run plainly.
    try {
        averages = calcAverages(sumTotals(racks, successfulSelects), successfulSelects.size(), run,
                                allusage);
    } catch (BadPartnerError* error) {
        // The error is thrown as a pointer, so the handler frees it; the text is copied first
        // because the message still needs it.
        std::string partner = error->partner;
        delete error;
        failRun("Rack partner \"" + partner + "\" is not in the partner list.");
    } catch (NoPartnersError* error) {
        delete error;
        failRun("No rack partners to total the selections under.");
    }
    // Sorted only now: the sums above add the strings in the server's order.
    std::sort(successfulSelects.begin(), successfulSelects.end());
}

int get50Point(Connection& db, int order, const std::string& tblname)
{
    ResultSet rs(&db);
    // percent holds a plain count of successful rows per size, not a percentage.
    rs.query << "select selectednum, count(idx) as percent from "
             << ResultSet::quotedIdentifier(tblname)
             << " where any_exceeded_inc=0 group by selectednum";
    rs.store();
    if (rs.size() == 0) {
        // Without a group clause, min returns one row even for an empty table; its NULL reads as
        // 0.
        rs.query << "select min(selectednum) as min from " << ResultSet::quotedIdentifier(tblname);
        rs.store();
        rs.next();
        return truncateToInt(rs["min"]);
    }

    // Wide enough that no count or order can overflow the distance.
    rs.next();
    std::int64_t best = std::int64_t(truncateToInt(rs["percent"])) - order;
    int target = truncateToInt(rs["selectednum"]);
    while (rs.next()) {
        std::int64_t currentbest = std::int64_t(truncateToInt(rs["percent"])) - order;
        // With order 50, counts of 40 and 60 are both 10 away, and the <= lets the row returned
        // later win.
        if (std::llabs(currentbest) <= std::llabs(best)) {
            best = currentbest;
            target = truncateToInt(rs["selectednum"]);
        }
    }
    return target;
}

std::vector<std::string> getSelects(Connection& conn, const std::string& tblname, int point)
{
    ResultSet rs = loadSuccessfulSelections(conn, tblname, point);
    std::vector<std::string> selects;
    selects.reserve(rs.size());
    if (rs.size() > 0)
        while (rs.next())
            selects.push_back(rs["selects"]);
    return selects;
}

std::vector<Average> calcAverages(const Totals& allcombos, std::size_t combinations,
                                  const Run& run, Average& allusage)
{
    double n = static_cast<double>(combinations);

    // Mean share of each allowance one combination uses; a zero allowance
    // or no combination at all gives NaN or an infinity, kept as it is.
    allusage.count = 100;
    // A resource without an allowance member is skipped. For example, a total of 300 over 4
    // combinations with an allowance of 100 gives 300 / 400 * 100 = 75.
    for (const Resource& r : resources)
        if (r.allowance)
            allusage.*r.average = allcombos.*r.total / (n * (run.*r.allowance)) * 100;

    std::vector<Average> shares;
    shares.reserve(Totals::partners.size());
    for (std::size_t p = 0; p < Totals::partners.size(); ++p) {
        Average share;
        for (const Resource& r : resources) {
            // A zero total cannot be divided by, so the share then keeps Average's initial value;
            // otherwise 30 out of 120 gives 25.
            double sum = allcombos.*r.total;
            if (sum != 0)
                share.*r.average = (allcombos.*r.perPartner)[p] / sum * 100;
        }
        shares.push_back(share);
    }
    return shares;
}

void writePartnerTable(std::ostream& out)
{
    PostScriptOut ps(out);
    ps << "RESOURCESX TEXTCELL add RESOURCESY 1 (Total) [\n";
    writeColumnValues(ps, allusage, true);
    ps << "] tableColumn\n\n";

    for (std::size_t n = 0; n < averages.size(); ++n) {
        std::string partner = n < Totals::partners.size() ? Totals::partners[n] : std::string();
        // A partner column sits n + 1 cell widths right of the Total column: n = 2 is shifted by 3
        // * NUMBERCELL.
        ps << "RESOURCESX TEXTCELL add NUMBERCELL " << static_cast<int>(n + 1)
           << " mul add RESOURCESY 1 " << PostScriptOut::literal(partner) << " [\n";
        writeColumnValues(ps, averages[n], false);
        ps << "] tableColumn\n\n";
    }
}

int numPartners()
{
    return static_cast<int>(averages.size());
}
