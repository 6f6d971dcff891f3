// Scanner::manifest: a browser extension's manifest.json, read with a size cap and never waiting on odd files.
#include "inventory/browser_manifest.h"

#include "inventory/bounded_file.h"
#include "inventory/file_descriptor.h"
#include "inventory/scanner.h"

namespace Scanner {
namespace {

// A manifest larger than this is read truncated, fails to parse, and counts as no manifest.
constexpr std::size_t kManifestLimit = 1'048'576;

} // namespace

std::optional<nlohmann::json> manifest(const std::string& folder)
{
    int error = 0;
    const FileDescriptor opened = FileDescriptor::openPath(folder.c_str(), FileDescriptor::Kind::folder, error);
    return opened.valid() ? manifest(opened.get()) : std::nullopt;
}

std::optional<nlohmann::json> manifest(int folderFd)
{
    int error = 0;
    const FileDescriptor file =
        FileDescriptor::openBeneath(folderFd, "manifest.json", FileDescriptor::Kind::file, error);
    const auto bytes = file.valid() ? BoundedFile::read(file.get(), kManifestLimit) : std::nullopt;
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
