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

// Replaces the stored assignments with `overrides`. False on a failed write.
bool saveSources(PreferencesStore& store, const SourceOverrides& overrides);

// Changes the stored assignments as they are now, so that assignments another window or kelvara-cli stored
// meanwhile are kept: a writer changes only its own keys. The assignments as stored afterwards; no value on a
// failed write.
std::optional<SourceOverrides> updateSources(PreferencesStore& store, const PreferencesStore::Change& change);

} // namespace ManufacturerPreferences
