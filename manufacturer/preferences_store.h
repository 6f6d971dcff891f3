// The persistent key-value store the user's settings live in (the platform's preferences in the application,
// a map in tests). Only the shapes the manufacturer layer stores are offered. Main thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

using TextDictionary = std::map<std::string, std::string>;

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;

    // The dictionary under `key`; no value when there is none or when the stored value is not a dictionary
    // whose values are all texts.
    [[nodiscard]] virtual std::optional<TextDictionary> textDictionary(std::string_view key) const = 0;

    using Change = std::function<void(TextDictionary&)>;

    // Applies `change` to the dictionary under `key` as it is stored now (empty when there is none or it has the
    // wrong shape) and writes the result, as one step against every other writer of the store, also in other
    // processes: what another writer stored meanwhile under other entries is kept. A crash during the write
    // leaves the old value or the new one. The dictionary as stored; no value when the store could not be
    // written.
    virtual std::optional<TextDictionary> updateTextDictionary(std::string_view key, const Change& change) = 0;
};
