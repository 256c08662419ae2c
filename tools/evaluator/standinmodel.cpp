#include "standinmodel.h"

const std::vector<JudgedResource> judgedResources = {
    {"upmass", true, &Totals::upmass, &Run::upmass},
    {"crewtrng", true, &Totals::crewtrng, &Run::crewtrng},
    {"crewtime", true, &Totals::crewtime, &Run::crewtime},
    {"middecks", true, &Totals::middecks, &Run::middecks},
    {"stowage", true, &Totals::stowage, &Run::stowage},
    {"keepalive", true, &Totals::keepalive, &Run::keepalive},
    {"energy", true, &Totals::energy, &Run::energy},
    {"MTL", false, &Totals::MTL, &Run::MTL},
    {"acoustics", false, &Totals::acoustics, &Run::acoustics},
};

const std::vector<std::string> unjudgedFlagColumns = {
    "energy_crewtend_xcd", "acoustics_crewtend_xcd", "MTL_crewtend_xcd", "LTL_xcd",
    "LTL_crewtend_xcd",
};

const std::vector<std::string> unjudgedTotalColumns = {"energy_crewtend_ttl"};

bool exceeds(const Totals& totals, const Run& run, const JudgedResource& resource)
{
    return totals.*resource.total > run.*resource.allowance;
}

bool exceedsAny(const Totals& totals, const Run& run)
{
    for (const JudgedResource& resource : judgedResources)
        if (exceeds(totals, run, resource))
            return true;
    return false;
}

double runtimeOf(const std::string& selects, const std::vector<Rack>& racks)
{
    double hours = 0;
    for (size_t p = 0; p < racks.size() && p < selects.size(); ++p)
        if (selects[p] == '1')
            hours += racks[p].calc_runtime();
    return hours;
}
