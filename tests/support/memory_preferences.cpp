#include "tests/support/memory_preferences.h"

std::optional<TextDictionary> MemoryPreferences::textDictionary(std::string_view key) const
{
    const auto it = values.find(std::string(key));
    return it == values.end() ? std::nullopt : std::optional(it->second);
}

bool MemoryPreferences::setTextDictionary(std::string_view key, const TextDictionary& value)
{
    ++writes;
    if (!writable) {
        return false;
    }
    values[std::string(key)] = value;
    return true;
}
