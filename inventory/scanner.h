// `Scanner`: the inventory scan and the stand-alone functions it is made of. Stateless: everything one scan
// remembers lives in its own working state. `scan` runs synchronously on the calling thread (a background
// worker in the window); the other functions may be called from any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "inventory/entry_kind.h"
#include "inventory/scan_control.h"
#include "inventory/scan_policy.h"
#include "inventory/scan_progress.h"
#include "inventory/scan_report.h"

namespace Scanner {

// Walks the roots depth-first and returns the sorted records, the access notices and whether it was cancelled.
// The observer is called on the scan's thread, sometimes while the control's lock is held: it must only hand
// the snapshot on and return, and must not call back into the control.
ScanReport scan(const std::vector<std::string>& roots, const ScanPolicy& policy, ScanControl& control,
                const ProgressObserver& onProgress);
ScanReport scan(const std::vector<std::string>& roots, const ScanPolicy& policy = ScanPolicy::standard);

// The entry kind of an item, from its name and, for folders without a known extension, its manifest.json.
// `isDirectory` absent means "not known": it is then read from the file system when needed.
std::optional<EntryKind> kind(const std::string& path, std::optional<bool> isDirectory);

// The same from the name (or path) alone, without touching the file system: no value for a folder whose kind
// only its manifest could tell.
std::optional<EntryKind> kindByName(std::string_view name);

// Whether the folder open at `folderFd` holds a browser extension's manifest.
bool isBrowserExtension(int folderFd);

// The first candidate that, trimmed of white space and quotation marks, is a real name (not empty, no unexpanded
// build variable, no untranslated message key); otherwise the fallback.
std::string displayName(const std::vector<std::optional<std::string>>& candidates, std::string_view fallback);

// The JSON object in `folder`/manifest.json (at most its first 1 MiB is read); no value otherwise.
std::optional<nlohmann::json> manifest(const std::string& folder);

// The same for the folder open at `folderFd`; a manifest.json that is a symbolic link is not followed.
std::optional<nlohmann::json> manifest(int folderFd);

} // namespace Scanner
