// A preferences store in memory for tests: counts its writes and can be told to refuse them. One thread.
#pragma once

#include <map>
#include <string>

#include "manufacturer/preferences_store.h"

class MemoryPreferences final : public PreferencesStore {
public:
    [[nodiscard]] std::optional<TextDictionary> textDictionary(std::string_view key) const override;
    std::optional<TextDictionary> updateTextDictionary(std::string_view key, const Change& change) override;

    std::map<std::string, TextDictionary> values;
    int writes = 0;
    bool writable = true;
};
