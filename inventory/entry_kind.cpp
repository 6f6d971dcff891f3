#include "inventory/entry_kind.h"

#include <utility>

namespace {

constexpr std::pair<EntryKind, std::string_view> kDisplayTexts[] = {
    {EntryKind::application, "Programm"},
    {EntryKind::audioUnit, "Audio Unit"},
    {EntryKind::vst, "VST"},
    {EntryKind::vst3, "VST3"},
    {EntryKind::aax, "AAX"},
    {EntryKind::ofx, "OFX"},
    {EntryKind::appExtension, "App-Erweiterung"},
    {EntryKind::systemExtension, "Systemerweiterung"},
    {EntryKind::driver, "DriverKit-Treiber"},
    {EntryKind::kernelExtension, "Kernel-Erweiterung"},
    {EntryKind::quickLook, "Quick-Look-Plugin"},
    {EntryKind::spotlight, "Spotlight-Plugin"},
    {EntryKind::preferencePane, "Einstellungsmodul"},
    {EntryKind::plugin, "Plugin / Bundle"},
    {EntryKind::browser, "Browser-Erweiterung"},
    {EntryKind::scriptingAddition, "Scripting Addition"},
    {EntryKind::screenSaver, "Bildschirmschoner"},
    {EntryKind::nativeLibrary, "Native Bibliothek"},
};

} // namespace

const std::array<EntryKind, 18> kAllEntryKinds = [] {
    std::array<EntryKind, 18> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i] = kDisplayTexts[i].first;
    }
    return kinds;
}();

std::string_view rawValue(EntryKind kind)
{
    return kDisplayTexts[static_cast<std::size_t>(kind)].second;
}

std::optional<EntryKind> entryKindFromRawValue(std::string_view text)
{
    for (const auto& [kind, display] : kDisplayTexts) {
        if (display == text) {
            return kind;
        }
    }
    return std::nullopt;
}

bool isDriver(EntryKind kind)
{
    return kind == EntryKind::driver || kind == EntryKind::kernelExtension;
}
