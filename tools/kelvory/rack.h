// One payload rack's resource figures, joined with its location and module,
// and the quantities the resource totals are built from.
#ifndef KELVORY_RACK_H
#define KELVORY_RACK_H

#include <string>

#include "resultset.h"

class Rack {
public:
    Rack();  // empty texts, every number 0, both flags false
    // Loads the rack with acronym namep; a rack that cannot be joined with
    // its location and module ends the process with the result-set message.
    Rack(Connection& conn, const std::string& namep);

    double calc_runtime() const;             // hours run in the increment
    double calc_MTL_flow() const;            // running MTL flow, clamped to the module
    double calc_MTL_flow_keepalive() const;  // keep-alive MTL flow, clamped
    double calc_LTL_flow() const;            // running LTL flow, clamped
    double calc_LTL_flow_keepalive() const;  // keep-alive LTL flow, clamped
    double calc_energy() const;              // kWh over the increment
    double calc_upmass() const;              // launched mass with overhead and lockers

    std::string name;     // acronym
    std::string modname;  // acronym of the rack's module
    std::string partner;  // the partner the rack's use is filed under

    double cycles_per_increment = 0;
    double hrs_per_cycle = 0;
    double upmass_resupply = 0;
    double mid_resupply = 0;
    double stowage = 0;
    double power = 0;
    double keepalive_power = 0;
    double crew_training = 0;
    double crew_time = 0;
    double MTL_flow = 0;
    double MTL_flow_keepalive = 0;
    double MTL_inlet = 0;
    double MTL_outlet = 0;
    double LTL_flow = 0;
    double LTL_flow_keepalive = 0;
    double LTL_inlet = 0;
    double LTL_outlet = 0;
    double video_uplink = 0;
    double video_downlink = 0;
    double video_rate = 0;
    double nominal_uplink = 0;
    double peak_uplink = 0;
    double peak_uplink_duration = 0;
    double nominal_downlink = 0;
    double peak_downlink = 0;
    double peak_downlink_duration = 0;
    double nominal_1553 = 0;
    double peak_1553 = 0;
    double peak_1553_duration = 0;
    double nominal_ethernet = 0;
    double peak_ethernet = 0;
    double peak_ethernet_duration = 0;
    double nominal_HRL = 0;
    double peak_HRL = 0;
    double peak_HRL_duration = 0;

    bool RFCA = false;      // the location uses the module's RFCA flow limits
    bool attached = false;  // an attached payload adds no acoustics

    // Figures of the run, shared by every rack; set from the run before
    // the first rack is loaded.
    static double inclength;      // increment length, days
    static double middeckmass;    // mass of one middeck locker
    static double rack_overhead;  // overhead factor on resupply mass

    double mod_MTL_min = 0;
    double mod_MTL_RFCA_min = 0;
    double mod_MTL_max = 0;
    double mod_MTL_RFCA_max = 0;
    double mod_LTL_min = 0;
    double mod_LTL_RFCA_min = 0;
    double mod_LTL_max = 0;
    double mod_LTL_RFCA_max = 0;
};

#endif
