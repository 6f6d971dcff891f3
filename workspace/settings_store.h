// The application's preferences (QSettings under the fixed organisation and application name, so the window
// and kelvara-cli share them) as the manufacturer layer's `PreferencesStore`. Main thread.
#pragma once

#include "manufacturer/preferences_store.h"

class SettingsStore final : public PreferencesStore {
public:
    static constexpr const char* kOrganization = "Kelvara";
    static constexpr const char* kApplication = "Kelvara";

    [[nodiscard]] std::optional<TextDictionary> textDictionary(std::string_view key) const override;
    // Under a lock that every window and kelvara-cli take for their changes and that ends with its holder, also
    // a killed one. Written through QSettings' atomic sync: the new file is completed beside the old one and
    // renamed over it.
    std::optional<TextDictionary> updateTextDictionary(std::string_view key, const Change& change) override;

    // False when the preferences file holds values Qt cannot read safely (see settings_file_shape.h); they are
    // then read as absent, and the next change starts the file anew.
    [[nodiscard]] bool readable() const;
};
