#include "resources.h"

// Each row: stem, total column, total, per partner, percentage, allowance,
// what one rack adds. Known at compile time, so that a missing row, which
// would leave the last one empty, stops the build.
constexpr Resource resources[numResources] = {
    {nullptr, false, &Totals::count, &Totals::count_partners, &Average::count, nullptr,
     [](const Rack&) { return 1.0; }},
    {"crewtrng", true, &Totals::crewtrng, &Totals::crewtrng_partners, &Average::crewtrng,
     &Run::crewtrng, [](const Rack& rack) { return rack.crew_training; }},
    {"middecks", true, &Totals::middecks, &Totals::middecks_partners, &Average::middecks,
     &Run::middecks, [](const Rack& rack) { return rack.mid_resupply; }},
    {"upmass", true, &Totals::upmass, &Totals::upmass_partners, &Average::upmass, &Run::upmass,
     [](const Rack& rack) { return rack.calc_upmass(); }},
    {"stowage", true, &Totals::stowage, &Totals::stowage_partners, &Average::stowage,
     &Run::stowage, [](const Rack& rack) { return rack.stowage; }},
    {"keepalive", true, &Totals::keepalive, &Totals::keepalive_partners, &Average::keepalive,
     &Run::keepalive, [](const Rack& rack) { return rack.keepalive_power; }},
    // The running hours at the clamped running flow, the rest of the
    // increment's hours at the clamped keep-alive flow.
    {"MTL", false, &Totals::MTL, &Totals::MTL_partners, &Average::MTL, &Run::MTL,
     [](const Rack& rack) {
         double runtime = rack.calc_runtime();
         return (Rack::inclength * 24 - runtime) * rack.calc_MTL_flow_keepalive() +
                rack.calc_MTL_flow() * runtime;
     }},
    // An attached payload adds no acoustics.
    {"acoustics", false, &Totals::acoustics, &Totals::acoustics_partners, &Average::acoustics,
     &Run::acoustics, [](const Rack& rack) { return rack.attached ? 0.0 : rack.calc_runtime(); }},
    {"energy", true, &Totals::energy, &Totals::energy_partners, &Average::energy, &Run::energy,
     [](const Rack& rack) { return rack.calc_energy(); }},
    {"crewtime", true, &Totals::crewtime, &Totals::crewtime_partners, &Average::crewtime,
     &Run::crewtime, [](const Rack& rack) { return rack.crew_time; }},
};

namespace {

constexpr bool everyRowFilled()
{
    for (const Resource& resource : resources)
        if (!resource.total || !resource.perPartner || !resource.average)
            return false;
    return true;
}

static_assert(everyRowFilled(), "a row of resources[] for each of the numResources resources");

}  // namespace
