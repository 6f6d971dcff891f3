#include "inventory/vendor_status.h"

#include <utility>

namespace {

constexpr std::pair<VendorStatus, std::string_view> kDisplayTexts[] = {
    {VendorStatus::notChecked, "Nicht geprüft"},           {VendorStatus::noSource, "Keine Quelle hinterlegt"},
    {VendorStatus::noStatement, "Keine macOS-28-Aussage"}, {VendorStatus::review, "Aussage manuell prüfen"},
    {VendorStatus::incompatible, "Textfund: läuft nicht"}, {VendorStatus::unsupported, "Textfund: nicht unterstützt"},
    {VendorStatus::supported, "Textfund: kompatibel"},     {VendorStatus::failed, "Abruf fehlgeschlagen"},
};

} // namespace

const std::array<VendorStatus, 8> kAllVendorStatuses = [] {
    std::array<VendorStatus, 8> statuses{};
    for (std::size_t i = 0; i < statuses.size(); ++i) {
        statuses[i] = kDisplayTexts[i].first;
    }
    return statuses;
}();

std::string_view rawValue(VendorStatus status)
{
    return kDisplayTexts[static_cast<std::size_t>(status)].second;
}

std::optional<VendorStatus> vendorStatusFromRawValue(std::string_view text)
{
    for (const auto& [status, display] : kDisplayTexts) {
        if (display == text) {
            return status;
        }
    }
    return std::nullopt;
}

bool isNegative(VendorStatus status)
{
    return status == VendorStatus::incompatible || status == VendorStatus::unsupported;
}

bool isEvaluated(VendorStatus status)
{
    return status != VendorStatus::noSource && status != VendorStatus::failed && status != VendorStatus::notChecked;
}
