/*
 * Narrows the shared resource table to the entries that carry an allowance, then compares totals
 * with allowances through the member pointers in each entry. exceedsAny runs exceeds over that
 * narrowed list and stops at the first hit; runtimeOf is independent of both.
 */
#include "standinmodel.h"

const std::vector<Resource>& judgedResources()
{
    static const std::vector<Resource> judged = [] {
        std::vector<Resource> withAllowance;
        for (const Resource& resource : resources)
            if (resource.allowance)
                withAllowance.push_back(resource);
        return withAllowance;
    }();
    return judged;
}

const std::vector<std::string> unjudgedFlagColumns = {
    "energy_crewtend_xcd", "acoustics_crewtend_xcd", "MTL_crewtend_xcd", "LTL_xcd",
    "LTL_crewtend_xcd",
};

const std::vector<std::string> unjudgedTotalColumns = {"energy_crewtend_ttl"};

bool exceeds(const Totals& totals, const Run& run, const Resource& resource)
{
    // The allowance must be set: applying a null member pointer is undefined, so pass entries from
    // judgedResources().
    return totals.*resource.total > run.*resource.allowance;
}

bool exceedsAny(const Totals& totals, const Run& run)
{
    for (const Resource& resource : judgedResources())
        if (exceeds(totals, run, resource))
            return true;
    return false;
}

double runtimeOf(const std::string& selects, const std::vector<Rack>& racks)
{
    double hours = 0;
    // The shorter input ends the sum: "011" with two racks adds only racks[1].
    for (size_t p = 0; p < racks.size() && p < selects.size(); ++p)
        if (selects[p] == '1')
            hours += racks[p].calc_runtime();
    return hours;
}
