// Scanner::manifest: a browser extension's manifest.json, read with a size cap and never waiting on odd files.
#include "inventory/browser_manifest.h"

#include "core/path_text.h"
#include "inventory/bounded_file.h"
#include "inventory/scanner.h"

namespace Scanner {
namespace {

// A manifest larger than this is read truncated, fails to parse, and counts as no manifest.
constexpr std::size_t kManifestLimit = 1'048'576;

} // namespace

std::optional<nlohmann::json> manifest(const std::string& folder)
{
    const auto bytes = BoundedFile::read(PathText::appending(folder, "manifest.json"), kManifestLimit);
    if (!bytes) {
        return std::nullopt;
    }
    return BrowserManifest::parse(*bytes);
}

} // namespace Scanner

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
