// The persistent key-value store the user's settings live in (the platform's preferences in the application,
// a map in tests). Only the shapes the manufacturer layer stores are offered. Main thread.
#pragma once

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

    // Replaces the value under `key` so that a crash during the write leaves the old value or the new one.
    // False when the store could not be written.
    virtual bool setTextDictionary(std::string_view key, const TextDictionary& value) = 0;
};
