#include "manufacturer/manufacturer_preferences.h"

namespace ManufacturerPreferences {

SourceOverrides loadSources(const PreferencesStore& store)
{
    return store.textDictionary(kSourceOverridesKey).value_or(SourceOverrides());
}

bool saveSources(PreferencesStore& store, const SourceOverrides& overrides)
{
    return store.setTextDictionary(kSourceOverridesKey, overrides);
}

} // namespace ManufacturerPreferences
