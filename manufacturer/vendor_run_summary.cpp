/*
 * Tallies the statuses of vendor findings in one pass over borrowed entries, and adds tallies
 * field by field so that partial counts can be combined.
 */
#include "manufacturer/vendor_run_summary.h"

VendorRunSummary::Counts& VendorRunSummary::Counts::operator+=(const Counts& other)
{
    evaluated += other.evaluated;
    missing += other.missing;
    failed += other.failed;
    negative += other.negative;
    return *this;
}

VendorRunSummary::Counts VendorRunSummary::count(std::span<const AppResult> items)
{
    Counts counts;
    for (const AppResult& app : items) {
        if (!app.vendorFinding) {
            continue;
        }
        const VendorStatus status = app.vendorFinding->status;
        // The tests are not exclusive, so the four counts need not add up to the number of
        // entries.
        counts.evaluated += isEvaluated(status) ? 1 : 0;
        counts.missing += status == VendorStatus::noSource ? 1 : 0;
        counts.failed += status == VendorStatus::failed ? 1 : 0;
        counts.negative += isNegative(status) ? 1 : 0;
    }
    return counts;
}
