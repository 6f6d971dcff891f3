/*
 * Ties each status to its German text in one compile-time table that serves display, parsing and
 * the list of all statuses.
 */
#include "inventory/vendor_status.h"

#include "core/display_table.h"

namespace {

// The texts are also the serialised form of a finding's status, so rewording one makes findings
// stored with the old text unreadable.
constexpr auto kDisplayTexts = displayTable<VendorStatus>({
    {VendorStatus::notChecked, "Nicht geprüft"},
    {VendorStatus::noSource, "Keine Quelle hinterlegt"},
    {VendorStatus::noStatement, "Keine macOS-28-Aussage"},
    {VendorStatus::review, "Aussage manuell prüfen"},
    {VendorStatus::incompatible, "Textfund: läuft nicht"},
    {VendorStatus::unsupported, "Textfund: nicht unterstützt"},
    {VendorStatus::supported, "Textfund: kompatibel"},
    {VendorStatus::failed, "Abruf fehlgeschlagen"},
});
static_assert(kDisplayTexts.inDeclarationOrder());

} // namespace

const std::array<VendorStatus, 8> kAllVendorStatuses = kDisplayTexts.cases();

std::string_view rawValue(VendorStatus status)
{
    return kDisplayTexts.text(status);
}

std::optional<VendorStatus> vendorStatusFromRawValue(std::string_view text)
{
    return kDisplayTexts.value(text);
}

bool isNegative(VendorStatus status)
{
    return status == VendorStatus::incompatible || status == VendorStatus::unsupported;
}

// Written as exclusions: a status added to the enum counts as evaluated until it is listed here,
// but not as negative.
bool isEvaluated(VendorStatus status)
{
    return status != VendorStatus::noSource && status != VendorStatus::failed && status != VendorStatus::notChecked;
}
