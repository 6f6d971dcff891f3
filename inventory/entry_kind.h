// The eighteen kinds of inventory entry with their German display texts. Pure values; any thread.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class EntryKind : std::uint8_t {
    application,
    audioUnit,
    vst,
    vst3,
    aax,
    ofx,
    appExtension,
    systemExtension,
    driver,
    kernelExtension,
    quickLook,
    spotlight,
    preferencePane,
    plugin,
    browser,
    scriptingAddition,
    screenSaver,
    nativeLibrary,
};

// Declaration order; tables, filters and the sidebar list kinds in this order.
extern const std::array<EntryKind, 18> kAllEntryKinds;

// The display text every table, the details and the CSV export show.
std::string_view rawValue(EntryKind kind);

// The kind whose display text equals `text` exactly (case-sensitive, whole text).
std::optional<EntryKind> entryKindFromRawValue(std::string_view text);

// Drivers are rated with the driver risk text: DriverKit drivers and kernel extensions.
bool isDriver(EntryKind kind);
