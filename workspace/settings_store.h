// The application's preferences (QSettings under the fixed organisation and application name, so the window
// and kelvara-cli share them) as the manufacturer layer's `PreferencesStore`. Main thread.
#pragma once

#include "manufacturer/preferences_store.h"

class SettingsStore final : public PreferencesStore {
public:
    static constexpr const char* kOrganization = "Kelvara";
    static constexpr const char* kApplication = "Kelvara";

    [[nodiscard]] std::optional<TextDictionary> textDictionary(std::string_view key) const override;
    // Written through QSettings' atomic sync: the new file is completed beside the old one and renamed over it.
    bool setTextDictionary(std::string_view key, const TextDictionary& value) override;
};
