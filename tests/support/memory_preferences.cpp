/*
 * Keeps text dictionaries in a public map that tests can fill or inspect, and hands out copies.
 */
#include "tests/support/memory_preferences.h"

std::optional<TextDictionary> MemoryPreferences::textDictionary(std::string_view key) const
{
    const auto it = values.find(std::string(key));
    return it == values.end() ? std::nullopt : std::optional(it->second);
}

std::optional<TextDictionary> MemoryPreferences::updateTextDictionary(std::string_view key, const Change& change)
{
    // Counted before the refusal, so a refused update also raises the count.
    ++writes;
    if (!writable) {
        return std::nullopt;
    }
    TextDictionary& value = values[std::string(key)];
    change(value);
    return value;
}
