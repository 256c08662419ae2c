/*
 * Loads one rack's figures from the database and derives its runtime, flows, energy and upmass
 * from them. The loading constructor fills the fields, and the calc methods read those fields and
 * the shared run figures without storing a result. A figure changed after loading therefore shows
 * in the next call.
 */
#include "rack.h"

#include "failure.h"
#include "numbers.h"

// The three shared figures start with these defaults. They are read when a quantity is calculated,
// so a change also affects racks that are already loaded.
double Rack::inclength = 180.0;
double Rack::middeckmass = 35.0;
double Rack::rack_overhead = 0.6;

namespace {

// A non-zero flow below the lower limit is raised to it, one above the
// upper limit lowered to it; the lower limit is tested first. A loop the
// rack does not use stays at 0. RFCA locations have limits of their own.
double clampFlow(double flow, bool rfca, double lo, double hi, double rfcaLo, double rfcaHi)
{
    // Both limits are replaced before any test, so an RFCA rack is never held to the ordinary
    // ones.
    if (rfca) {
        lo = rfcaLo;
        hi = rfcaHi;
    }
    // This test has to come before the lower limit, which would otherwise raise an unused loop to
    // the minimum flow. With limits 100 and 500, a flow of 0 stays 0, 40 becomes 100 and 700
    // becomes 500.
    if (flow == 0)
        return 0;
    if (flow < lo)
        return lo;
    if (flow > hi)
        return hi;
    return flow;
}

// The server matches acronyms by its collation, so two racks whose acronyms
// differ only in letter case or trailing blanks would both be loaded with the
// first one's figures. Several rows for one rack (a location or module held
// twice) are no such case: the first row is used.
void refuseRepeatedAcronym(Connection& conn, const std::string& name)
{
    ResultSet racks(&conn);
    // The count is taken from racks alone, without the join, so a location or module held twice
    // does not raise it. An aggregate without grouping gives one row even when nothing matches.
    racks.query << "select count(*) as racks from racks where acronym="
                << racks.escapedLiteral(name);
    racks.store();
    racks.next();
    if (truncateToInt(racks["racks"]) > 1)
        failRepeatedAcronym(name);
}

bool readFlag(const ResultSet& row, const std::string& column)
{
    // Only a value that converts to exactly 1 sets the flag; 0, 2 and -1 all read as false.
    return truncateToInt(row[column]) == 1;
}

}  // namespace

void failRepeatedAcronym(const std::string& name)
{
    failRun("The rack acronym \"" + name + "\" is used by more than one rack.");
}

Rack::Rack() = default;

// The name is kept as the caller spelled it, not as the table holds it, so the two may differ in
// letter case.
Rack::Rack(Connection& conn, const std::string& namep) : name(namep)
{
    ResultSet row(&conn);
    // The module's acronym gets an alias because racks.* already brings a column of that name. The
    // inner join gives no row when the rack's location or that location's module is not found.
    row.query << "select racks.*, locations.RFCA as RFCA, modules.acronym as modname, "
                 "modules.MTL_min, modules.MTL_max, modules.MTL_RFCA_min, modules.MTL_RFCA_max, "
                 "modules.LTL_min, modules.LTL_max, modules.LTL_RFCA_min, modules.LTL_RFCA_max "
                 "from racks, locations, modules where racks.acronym="
              << row.escapedLiteral(name)
              << " and racks.location=locations.idx and locations.module=modules.idx";
    row.store();
    // More than one joined row can come from a repeated rack or from a repeated location or
    // module. The second query tells them apart, and is spared when the join gives a single row.
    if (row.size() > 1)
        refuseRepeatedAcronym(conn, name);
    row.next();

    modname = static_cast<std::string>(row["modname"]);
    partner = static_cast<std::string>(row["partner"]);

    // Pairs a column of the result with the member it fills. A new numeric column of racks needs
    // only a field and an entry here; one from locations or modules must be added to the select
    // list as well.
    struct Column { const char* name; double Rack::*field; };
    // Member pointers belong to no particular object, so one static table serves every rack
    // loaded.
    static const Column columns[] = {
        {"cycles_per_increment", &Rack::cycles_per_increment},
        {"hrs_per_cycle", &Rack::hrs_per_cycle},
        {"upmass_resupply", &Rack::upmass_resupply},
        {"mid_resupply", &Rack::mid_resupply},
        {"stowage", &Rack::stowage},
        {"power", &Rack::power},
        {"keepalive_power", &Rack::keepalive_power},
        {"crew_training", &Rack::crew_training},
        {"crew_time", &Rack::crew_time},
        {"MTL_flow", &Rack::MTL_flow},
        {"MTL_flow_keepalive", &Rack::MTL_flow_keepalive},
        {"MTL_inlet", &Rack::MTL_inlet},
        {"MTL_outlet", &Rack::MTL_outlet},
        {"LTL_flow", &Rack::LTL_flow},
        {"LTL_flow_keepalive", &Rack::LTL_flow_keepalive},
        {"LTL_inlet", &Rack::LTL_inlet},
        {"LTL_outlet", &Rack::LTL_outlet},
        {"MTL_min", &Rack::mod_MTL_min},
        {"MTL_max", &Rack::mod_MTL_max},
        {"MTL_RFCA_min", &Rack::mod_MTL_RFCA_min},
        {"MTL_RFCA_max", &Rack::mod_MTL_RFCA_max},
        {"LTL_min", &Rack::mod_LTL_min},
        {"LTL_max", &Rack::mod_LTL_max},
        {"LTL_RFCA_min", &Rack::mod_LTL_RFCA_min},
        {"LTL_RFCA_max", &Rack::mod_LTL_RFCA_max},
        {"video_uplink", &Rack::video_uplink},
        {"video_downlink", &Rack::video_downlink},
        {"video_rate", &Rack::video_rate},
        {"nominal_uplink", &Rack::nominal_uplink},
        {"peak_uplink", &Rack::peak_uplink},
        {"peak_uplink_duration", &Rack::peak_uplink_duration},
        {"nominal_downlink", &Rack::nominal_downlink},
        {"peak_downlink", &Rack::peak_downlink},
        {"peak_downlink_duration", &Rack::peak_downlink_duration},
        {"nominal_1553", &Rack::nominal_1553},
        {"peak_1553", &Rack::peak_1553},
        {"peak_1553_duration", &Rack::peak_1553_duration},
        {"nominal_ethernet", &Rack::nominal_ethernet},
        {"peak_ethernet", &Rack::peak_ethernet},
        {"peak_ethernet_duration", &Rack::peak_ethernet_duration},
        {"nominal_HRL", &Rack::nominal_HRL},
        {"peak_HRL", &Rack::peak_HRL},
        {"peak_HRL_duration", &Rack::peak_HRL_duration},
    };
    for (const Column& column : columns)
        this->*column.field = row[column.name];

    RFCA = readFlag(row, "RFCA");
    attached = readFlag(row, "attached");
}

double Rack::calc_runtime() const
{
    return cycles_per_increment * hrs_per_cycle;
}

double Rack::calc_MTL_flow() const
{
    return clampFlow(MTL_flow, RFCA, mod_MTL_min, mod_MTL_max, mod_MTL_RFCA_min, mod_MTL_RFCA_max);
}

double Rack::calc_MTL_flow_keepalive() const
{
    // The keep-alive flow is held to the same limits as the running flow, so a small non-zero one
    // is raised to the module's minimum.
    return clampFlow(MTL_flow_keepalive, RFCA, mod_MTL_min, mod_MTL_max, mod_MTL_RFCA_min,
                     mod_MTL_RFCA_max);
}

double Rack::calc_LTL_flow() const
{
    return clampFlow(LTL_flow, RFCA, mod_LTL_min, mod_LTL_max, mod_LTL_RFCA_min, mod_LTL_RFCA_max);
}

double Rack::calc_LTL_flow_keepalive() const
{
    return clampFlow(LTL_flow_keepalive, RFCA, mod_LTL_min, mod_LTL_max, mod_LTL_RFCA_min,
                     mod_LTL_RFCA_max);
}

double Rack::calc_energy() const
{
    double runtime = calc_runtime();
    // The increment length is in days, hence the factor 24. With 180 days, or 4320 hours, a
    // runtime of 320 hours at 2 kW and a keep-alive power of 0.5 kW give 640 + 4000 * 0.5 = 2640
    // kWh.
    return runtime * power + (Rack::inclength * 24 - runtime) * keepalive_power;
}

double Rack::calc_upmass() const
{
    // The overhead applies to the rack's own resupply mass and not to the lockers. With an
    // overhead of 0.6, 100 kg and two lockers of 35 kg give 160 + 70 = 230 kg.
    return (Rack::rack_overhead + 1) * upmass_resupply + mid_resupply * Rack::middeckmass;
}
