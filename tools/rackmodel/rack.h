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
    double calc_upmass() const;              // launched mass with overhead and lockers, kg

    std::string name;     // acronym
    std::string modname;  // acronym of the rack's module; no calculation uses it
    std::string partner;  // the partner the rack's use is filed under

    // The figures of the rack's row of `racks`. A flow is in the unit of the
    // module's limits; figures marked "unused" are loaded and used by no
    // calculation.
    double cycles_per_increment = 0;  // run cycles in one increment
    double hrs_per_cycle = 0;         // hours of one run cycle
    double upmass_resupply = 0;       // resupply mass launched for the rack, kg
    double mid_resupply = 0;          // resupply middeck lockers
    double stowage = 0;               // stowage; 16 make one rack of the allowance
    double power = 0;                 // power while the rack runs, kW
    double keepalive_power = 0;       // power while it does not run, kW
    double crew_training = 0;         // crew-training hours
    double crew_time = 0;             // crew hours over the increment
    double MTL_flow = 0;              // MTL flow while running
    double MTL_flow_keepalive = 0;    // MTL flow while not running
    double MTL_inlet = 0;             // MTL inlet; unused
    double MTL_outlet = 0;            // MTL outlet; unused
    double LTL_flow = 0;              // LTL flow while running
    double LTL_flow_keepalive = 0;    // LTL flow while not running
    double LTL_inlet = 0;             // LTL inlet; unused
    double LTL_outlet = 0;            // LTL outlet; unused
    double video_uplink = 0;          // video uplink; unused
    double video_downlink = 0;        // video downlink; unused
    double video_rate = 0;            // video rate; unused
    double nominal_uplink = 0;        // nominal uplink; unused
    double peak_uplink = 0;           // peak uplink; unused
    double peak_uplink_duration = 0;  // how long the uplink peak lasts; unused
    double nominal_downlink = 0;      // nominal downlink; unused
    double peak_downlink = 0;         // peak downlink; unused
    double peak_downlink_duration = 0;  // how long the downlink peak lasts; unused
    double nominal_1553 = 0;          // nominal 1553 bus use; unused
    double peak_1553 = 0;             // peak 1553 bus use; unused
    double peak_1553_duration = 0;    // how long the 1553 peak lasts; unused
    double nominal_ethernet = 0;      // nominal Ethernet use; unused
    double peak_ethernet = 0;         // peak Ethernet use; unused
    double peak_ethernet_duration = 0;  // how long the Ethernet peak lasts; unused
    double nominal_HRL = 0;           // nominal high-rate link use; unused
    double peak_HRL = 0;              // peak high-rate link use; unused
    double peak_HRL_duration = 0;     // how long the high-rate link peak lasts; unused

    bool RFCA = false;      // the location uses the module's RFCA flow limits
    bool attached = false;  // an attached payload, which adds no acoustics

    // Figures of the run, shared by every rack; set from the run before
    // the first rack is loaded.
    static double inclength;      // increment length, days
    static double middeckmass;    // mass of one middeck locker, kg
    static double rack_overhead;  // overhead factor on resupply mass (0.6 adds 60 %)

    // The flow limits of the rack's module, in its flow unit; RFCA
    // locations have limits of their own.
    double mod_MTL_min = 0;       // lowest MTL flow
    double mod_MTL_RFCA_min = 0;  // lowest MTL flow at an RFCA location
    double mod_MTL_max = 0;       // highest MTL flow
    double mod_MTL_RFCA_max = 0;  // highest MTL flow at an RFCA location
    double mod_LTL_min = 0;       // lowest LTL flow
    double mod_LTL_RFCA_min = 0;  // lowest LTL flow at an RFCA location
    double mod_LTL_max = 0;       // highest LTL flow
    double mod_LTL_RFCA_max = 0;  // highest LTL flow at an RFCA location
};

// Ends the run: a rack acronym names more than one rack, so both would be
// loaded with one rack's figures.
[[noreturn]] void failRepeatedAcronym(const std::string& name);

#endif
