// Parsing a browser extension's manifest.json. Any thread.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace BrowserManifest {

// The top-level JSON object of the manifest bytes; no value for anything else (malformed, truncated, not an
// object, not UTF-8).
std::optional<nlohmann::json> parse(std::string_view bytes);

} // namespace BrowserManifest
