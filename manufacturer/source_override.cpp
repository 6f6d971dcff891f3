/*
 * Finds an entry's page through its source key, which several entries may share. Reading prefers
 * the stored assignment over the built-in page; saving edits the store first, then brings the
 * in-memory assignments and the result rows into line with it.
 */
#include "manufacturer/source_override.h"

std::optional<VendorSource> resolveSource(const AppResult& app, const SourceOverrides& overrides,
                                          const VendorHosts& hosts)
{
    const auto stored = overrides.find(sourceKey(app));
    return VendorSource::resolve(app, stored == overrides.end() ? std::nullopt : std::optional(stored->second), hosts);
}

std::string sourceEditorText(const AppResult& app, const SourceOverrides& overrides, const VendorHosts& hosts)
{
    // Returned without resolving it, so the editor also shows an address that no longer yields a
    // source.
    if (const auto stored = overrides.find(sourceKey(app)); stored != overrides.end()) {
        return stored->second;
    }
    const auto builtIn = VendorSource::resolve(app, std::nullopt, hosts);
    return builtIn ? builtIn->url : std::string();
}

SourceOverrideSave setSourceOverride(const AppResult& app, const std::optional<std::string>& text,
                                     SourceOverrides& overrides, std::vector<AppResult>& results,
                                     PreferencesStore& store)
{
    const std::string key = sourceKey(app);
    // Used on the store's dictionary and, after a failed write, on `overrides`, so both get the
    // same edit. Erasing an absent key does nothing.
    const auto change = [&](SourceOverrides& dictionary) {
        if (text) {
            dictionary[key] = *text;
        } else {
            dictionary.erase(key);
        }
    };
    // Only this key changes in the store; what others stored meanwhile comes back with the result.
    auto stored = ManufacturerPreferences::updateSources(store, change);
    SourceOverrideSave save{.stored = stored.has_value(), .clearedRows = {}};
    if (stored) {
        overrides = std::move(*stored);
    } else {
        change(overrides);
    }
    // Runs after a failed write too, because `overrides` has changed either way. Rows without a
    // finding are not reported.
    for (std::size_t row = 0; row < results.size(); ++row) {
        AppResult& result = results[row];
        if (result.vendorFinding && sourceKey(result) == key) {
            result.vendorFinding.reset();
            save.clearedRows.push_back(row);
        }
    }
    return save;
}
