/*
 * Parses with exceptions off, so a syntax error yields a discarded value, which the object check
 * then rejects.
 */
#include "inventory/browser_manifest.h"

namespace BrowserManifest {

std::optional<nlohmann::json> parse(std::string_view bytes)
{
    if (bytes.empty()) {
        return std::nullopt;
    }
    auto value = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (!value.is_object()) {
        return std::nullopt;
    }
    return value;
}

} // namespace BrowserManifest
