/*
 * Derives an entry's verdicts from its architecture status, kind, components and vendor finding,
 * reading a missing finding as notChecked.
 */
#include "inventory/app_result.h"

VendorStatus vendorStatus(const AppResult& app)
{
    return app.vendorFinding ? app.vendorFinding->status : VendorStatus::notChecked;
}

bool AppResult::hasWarning() const
{
    return status == ArchitectureStatus::intelOnly || vendorStatus(*this) == VendorStatus::incompatible ||
           (kind != EntryKind::application && !components.empty());
}

bool AppResult::needsAttention() const
{
    // The architecture outranks the vendor: an intelOnly entry needs attention even when its
    // finding says supported.
    if (status != ArchitectureStatus::appleSilicon && status != ArchitectureStatus::universal) {
        return true;
    }
    return vendorStatus(*this) != VendorStatus::supported;
}

std::string AppResult::assessment() const
{
    // The first match wins. These three tests are the ones in hasWarning, so a change to either
    // belongs in both.
    if (vendorStatus(*this) == VendorStatus::incompatible) {
        return "Läuft nicht (Textfund)";
    }
    if (status == ArchitectureStatus::intelOnly) {
        return isDriver(kind) ? "Intel-Treiber-Risiko" : "Intel-/Rosetta-Risiko";
    }
    if (kind != EntryKind::application && !components.empty()) {
        return "Intel-Komponenten-Risiko";
    }
    return std::string(rawValue(vendorStatus(*this)));
}
