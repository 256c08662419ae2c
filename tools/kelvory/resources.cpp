/*
 * Describes each resource as one table row, so that code can treat the resources alike instead of
 * naming them one by one. A row ties the overall, per-partner, average and run members to a
 * function giving one rack's amount. The functions only read the rack, and their amounts agree
 * with what Totals::addRack adds, so a changed formula belongs in both places.
 */
#include "resources.h"

namespace {

double launchedMass(const Rack& rack)
{
    return rack.calc_upmass();
}

double one(const Rack&)
{
    return 1;
}

double crewTraining(const Rack& rack)
{
    return rack.crew_training;
}

double middeckLockers(const Rack& rack)
{
    return rack.mid_resupply;
}

double stowage(const Rack& rack)
{
    return rack.stowage;
}

double keepalivePower(const Rack& rack)
{
    return rack.keepalive_power;
}

// The running hours at the clamped running flow and the rest of the
// increment's hours at the clamped keep-alive flow.
double MTLUse(const Rack& rack)
{
    // With an inclength of 10 and a runtime of 40, 10 * 24 - 40 = 200 hours count at the
    // keep-alive flow and 40 at the running flow.
    double runtime = rack.calc_runtime();
    return (Rack::inclength * 24 - runtime) * rack.calc_MTL_flow_keepalive() +
           rack.calc_MTL_flow() * runtime;
}

// An attached payload makes no noise aboard.
double acousticHours(const Rack& rack)
{
    return rack.attached ? 0 : rack.calc_runtime();
}

double energy(const Rack& rack)
{
    return rack.calc_energy();
}

double crewTime(const Rack& rack)
{
    return rack.crew_time;
}

}  // namespace

// Entries match Resource's fields by position. The first row counts racks and has neither a name
// nor a Run member, so its null pointers must not be followed.
const Resource resources[numResources] = {
    {nullptr, false, &Totals::count, &Totals::count_partners, &Average::count, nullptr, one},
    {"crewtrng", true, &Totals::crewtrng, &Totals::crewtrng_partners, &Average::crewtrng,
     &Run::crewtrng, crewTraining},
    {"middecks", true, &Totals::middecks, &Totals::middecks_partners, &Average::middecks,
     &Run::middecks, middeckLockers},
    {"upmass", true, &Totals::upmass, &Totals::upmass_partners, &Average::upmass, &Run::upmass,
     launchedMass},
    {"stowage", true, &Totals::stowage, &Totals::stowage_partners, &Average::stowage,
     &Run::stowage, stowage},
    {"keepalive", true, &Totals::keepalive, &Totals::keepalive_partners, &Average::keepalive,
     &Run::keepalive, keepalivePower},
    {"MTL", false, &Totals::MTL, &Totals::MTL_partners, &Average::MTL, &Run::MTL, MTLUse},
    {"acoustics", false, &Totals::acoustics, &Totals::acoustics_partners, &Average::acoustics,
     &Run::acoustics, acousticHours},
    {"energy", true, &Totals::energy, &Totals::energy_partners, &Average::energy, &Run::energy,
     energy},
    {"crewtime", true, &Totals::crewtime, &Totals::crewtime_partners, &Average::crewtime,
     &Run::crewtime, crewTime},
};
