// The user's page assignment for one entry: the text the source editor offers, and saving or removing an
// assignment with everything that follows from it except closing the editor. Main thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "inventory/app_result.h"
#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/vendor_source.h"

// The page that speaks for the entry: its stored assignment under its source key when that is still valid, else
// its built-in page, else none.
std::optional<VendorSource> resolveSource(const AppResult& app, const SourceOverrides& overrides,
                                          const VendorHosts& hosts = VendorHosts());

// The stored assignment for the entry's key, else the address of its built-in page, else empty.
std::string sourceEditorText(const AppResult& app, const SourceOverrides& overrides,
                             const VendorHosts& hosts = VendorHosts());

struct SourceOverrideSave {
    bool stored = false; // the store was written; the in-memory changes are made either way
    // The rows of the result list whose finding was cleared, ascending: a list model announces exactly these.
    std::vector<std::size_t> clearedRows;

    bool operator==(const SourceOverrideSave&) const = default;
};

// Sets (or, without `text`, removes) the assignment for `app`'s source key in the store, takes over the
// store's current assignments (others' included) into `overrides`, and clears the vendor finding of every entry in `results` that shares the key, since the finding no longer
// matches its source.
SourceOverrideSave setSourceOverride(const AppResult& app, const std::optional<std::string>& text,
                                     SourceOverrides& overrides, std::vector<AppResult>& results,
                                     PreferencesStore& store);
