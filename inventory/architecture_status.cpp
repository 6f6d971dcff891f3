/*
 * Maps each architecture status to its German text and back through a single table, so rewording a
 * row changes what is written and what is recognised when read.
 */
#include "inventory/architecture_status.h"

#include "core/display_table.h"

namespace {

constexpr auto kDisplayTexts = displayTable<ArchitectureStatus>({
    {ArchitectureStatus::intelOnly, "Nur Intel"},
    {ArchitectureStatus::universal, "Universal"},
    {ArchitectureStatus::appleSilicon, "Apple Silicon"},
    {ArchitectureStatus::intelComponents, "Intel-Komponenten"},
    {ArchitectureStatus::otherArchitecture, "Andere Architektur"},
    {ArchitectureStatus::unclear, "Unklar"},
    {ArchitectureStatus::browserManual, "Browser: manuell prüfen"},
});
// Stops the build when the rows and the enum's declaration order drift apart, so a new status
// needs its row in the matching place.
static_assert(kDisplayTexts.inDeclarationOrder());

} // namespace

const std::array<ArchitectureStatus, 7> kAllArchitectureStatuses = kDisplayTexts.cases();

std::string_view rawValue(ArchitectureStatus status)
{
    return kDisplayTexts.text(status);
}

std::optional<ArchitectureStatus> architectureStatusFromRawValue(std::string_view text)
{
    return kDisplayTexts.value(text);
}
