#include "reading.h"

#include "postscript.h"

const std::vector<Setting> settingsAfterOrder = {Setting::Host, Setting::User, Setting::Password,
                                                 Setting::Table, Setting::OutputDatabase};

void readRuntimePoints(Connection& conn, const std::string& tbl, int order,
                       std::vector<double>& datax, std::vector<double>& datay)
{
    ResultSet res(&conn);
    beginSnapshot(conn);
    // A real divisor: the server would round a division of exact numbers
    // to four decimals (1 of 81 would give 1.2346, 1 of 3,000,000 give 0).
    res.query << "select count(idx)/(" << order << "/100e0) as success,"
              << " sum(runtime_ttl)/count(idx) as avg_runtime"
              << " from " << ResultSet::quotedIdentifier(tbl)
              << " where any_exceeded_inc=0 group by selectednum order by avg_runtime";
    res.store();
    endSnapshot(conn);

    if (res.size() != 0) {
        while (res.next()) {
            // The success figure is a count over a whole number, always
            // within range; a mean of stored runtimes need not be.
            Variant runtime = res["avg_runtime"];
            requireReadable(runtime, runtime, "runtime_ttl", tbl);
            datax.push_back(runtime);
            datay.push_back(res["success"]);
        }
    }
    if (datax.empty()) {
        datax.push_back(0.0);
        datay.push_back(0.0);
    }
}
