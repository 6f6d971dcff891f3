// Any bytes as a report for kelvara-cli report: no crash, no overflow, no unbounded recursion, and what it
// accepts holds only known statuses and kinds and times that write back as the same second (a scan's time
// exactly as read).
#include <cstdlib>

#include "core/iso8601.h"
#include "inventory/report_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto read = ReportReader::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const auto* accepted = std::get_if<ReadReport>(&read);
    if (accepted == nullptr) {
        if (std::get<std::string>(read).empty()) {
            std::abort(); // a refusal always names its reason
        }
        return 0;
    }
    if (accepted->origin) {
        const auto scannedAt = accepted->origin->scannedAt;
        const auto again = Iso8601::parse(Iso8601::format(scannedAt));
        if (!again || *again != scannedAt) {
            std::abort(); // a report's time is written back unchanged
        }
    }
    for (const AppResult& app : accepted->report.apps) {
        if (!entryKindFromRawValue(rawValue(app.kind)) || !architectureStatusFromRawValue(rawValue(app.status))) {
            std::abort();
        }
        if (app.vendorFinding) {
            const auto checkedAt = app.vendorFinding->checkedAt;
            const auto again = Iso8601::parse(Iso8601::format(checkedAt));
            if (!again || *again != std::chrono::floor<std::chrono::seconds>(checkedAt)) {
                std::abort();
            }
        }
    }
    return 0;
}
