#include "manufacturer/vendor_run_summary.h"

#include <algorithm>

namespace {

// Entries without a finding are never counted, whatever the test.
template <class Test> std::size_t countFindings(const std::vector<AppResult>& items, Test test)
{
    return std::size_t(std::count_if(items.begin(), items.end(), [&](const AppResult& app) {
        return app.vendorFinding && test(app.vendorFinding->status);
    }));
}

} // namespace

std::size_t VendorRunSummary::evaluated() const
{
    return countFindings(items, isEvaluated);
}

std::size_t VendorRunSummary::missing() const
{
    return countFindings(items, [](VendorStatus status) { return status == VendorStatus::noSource; });
}

std::size_t VendorRunSummary::failed() const
{
    return countFindings(items, [](VendorStatus status) { return status == VendorStatus::failed; });
}

std::size_t VendorRunSummary::negative() const
{
    return countFindings(items, [](VendorStatus status) { return isNegative(status); });
}
