/*
 * Keeps the text of every entry kind in one compile-time table and answers the lookups from it, so
 * kind to text, text to kind and the list of kinds cannot drift apart. Because texts are also
 * looked up backwards, rewording a row changes which text entryKindFromRawValue accepts.
 */
#include "inventory/entry_kind.h"

#include "core/display_table.h"

namespace {

constexpr auto kDisplayTexts = displayTable<EntryKind>({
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
});
// kAllEntryKinds takes its order from the table, so a row out of enum order stops the build here
// instead of reordering that list.
static_assert(kDisplayTexts.inDeclarationOrder());

} // namespace

const std::array<EntryKind, 18> kAllEntryKinds = kDisplayTexts.cases();

std::string_view rawValue(EntryKind kind)
{
    return kDisplayTexts.text(kind);
}

std::optional<EntryKind> entryKindFromRawValue(std::string_view text)
{
    return kDisplayTexts.value(text);
}

bool isDriver(EntryKind kind)
{
    return kind == EntryKind::driver || kind == EntryKind::kernelExtension;
}
