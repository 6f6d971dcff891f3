/*
 * Reads and writes one dictionary under a single key; both writers go through the store's one-step
 * update.
 */
#include "manufacturer/manufacturer_preferences.h"

namespace ManufacturerPreferences {

SourceOverrides loadSources(const PreferencesStore& store)
{
    return store.textDictionary(kSourceOverridesKey).value_or(SourceOverrides());
}

bool saveSources(PreferencesStore& store, const SourceOverrides& overrides)
{
    // The change ignores the dictionary it receives, so entries other writers stored earlier are
    // dropped.
    return updateSources(store, [&](SourceOverrides& stored) { stored = overrides; }).has_value();
}

std::optional<SourceOverrides> updateSources(PreferencesStore& store, const PreferencesStore::Change& change)
{
    return store.updateTextDictionary(kSourceOverridesKey, change);
}

} // namespace ManufacturerPreferences
