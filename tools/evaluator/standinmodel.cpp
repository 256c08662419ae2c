#include "standinmodel.h"

const std::vector<JudgedResource> judgedResources = {
    {"upmass", true, &Resources::upmass},       {"crewtrng", true, &Resources::crewtrng},
    {"crewtime", true, &Resources::crewtime},   {"middecks", true, &Resources::middecks},
    {"stowage", true, &Resources::stowage},     {"keepalive", true, &Resources::keepalive},
    {"energy", true, &Resources::energy},       {"MTL", false, &Resources::MTL},
    {"acoustics", false, &Resources::acoustics},
};

const std::vector<std::string> unjudgedFlagColumns = {
    "energy_crewtend_xcd", "acoustics_crewtend_xcd", "MTL_crewtend_xcd", "LTL_xcd",
    "LTL_crewtend_xcd",
};

const std::vector<std::string> unjudgedTotalColumns = {"energy_crewtend_ttl"};

namespace {

double incrementHours(const RunFigures& run)
{
    return run.inclength * 24;
}

}  // namespace

Resources allowancesOf(const RunFigures& run)
{
    Resources allowed;
    allowed.upmass = run.upmass - run.bulk;  // attached payloads fly in the same launches
    allowed.crewtrng = run.crewtrng;
    allowed.crewtime = run.crewtime * run.inclength / 7;  // given per week
    allowed.middecks = run.MLE;
    allowed.stowage = run.stowage * 16;  // given in racks
    allowed.keepalive = run.keepalive - run.hskpg;  // housekeeping draws first
    allowed.energy = run.power * run.inclength * 24;
    allowed.MTL = run.MTL_total * run.inclength * 24;
    allowed.acoustics = run.inclength * 24 * 17;
    return allowed;
}

double clampedFlow(double flow, double lo, double hi)
{
    if (flow == 0)
        return 0;
    if (flow < lo)
        return lo;
    if (flow > hi)
        return hi;
    return flow;
}

RackUse rackUse(const RackFigures& rack, const RunFigures& run)
{
    RackUse added;
    double runtime = rack.cycles_per_increment * rack.hrs_per_cycle;
    double idle = incrementHours(run) - runtime;
    added.runtime = runtime;
    added.use.upmass = (run.rack_overhead + 1) * rack.upmass_resupply +
                       rack.mid_resupply * run.middeckmass;
    added.use.acoustics = rack.attached ? 0 : runtime;
    added.use.crewtrng = rack.crew_training;
    added.use.middecks = rack.mid_resupply;
    added.use.stowage = rack.stowage;
    added.use.keepalive = rack.keepalive_power;
    added.use.MTL = idle * clampedFlow(rack.MTL_flow_keepalive, rack.MTL_min, rack.MTL_max) +
                    clampedFlow(rack.MTL_flow, rack.MTL_min, rack.MTL_max) * runtime;
    added.use.energy = runtime * rack.power + idle * rack.keepalive_power;
    added.use.crewtime = rack.crew_time;
    return added;
}

Verdict evaluate(const std::string& selects, const std::vector<RackUse>& racks,
                 const Resources& allowances)
{
    Verdict verdict;
    for (size_t p = 0; p < racks.size() && p < selects.size(); ++p) {
        if (selects[p] != '1')
            continue;
        for (const JudgedResource& resource : judgedResources)
            verdict.totals.*resource.figure += racks[p].use.*resource.figure;
        verdict.runtime += racks[p].runtime;
    }
    for (const JudgedResource& resource : judgedResources) {
        bool over = verdict.totals.*resource.figure > allowances.*resource.figure;
        verdict.exceeded.*resource.figure = over ? 1 : 0;
        verdict.anyExceeded = verdict.anyExceeded || over;
    }
    return verdict;
}
