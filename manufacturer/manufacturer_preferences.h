// `ManufacturerPreferences`: the user's vendor page assignments ("overrides"), a dictionary from source key
// to the address text as entered, kept whole under one preferences key. Main thread.
#pragma once

#include <string_view>

#include "manufacturer/preferences_store.h"

using SourceOverrides = TextDictionary;

namespace ManufacturerPreferences {

inline constexpr std::string_view kSourceOverridesKey = "manufacturerSourceOverrides.v1";

// The stored assignments; empty when there are none or the stored value has the wrong shape (the whole value
// is dropped, not only its bad entries; the next save overwrites it).
SourceOverrides loadSources(const PreferencesStore& store);

// Replaces the stored assignments with `overrides`; nothing is read back or merged. False on a failed write.
bool saveSources(PreferencesStore& store, const SourceOverrides& overrides);

} // namespace ManufacturerPreferences
