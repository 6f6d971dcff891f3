#include "inventory/property_list.h"

#include <limits>
#include <memory>

#include <plist/plist.h>

#include "inventory/bounded_file.h"
#include "inventory/file_descriptor.h"
#include "inventory/property_list_bounds.h"

namespace PropertyList {
namespace {

// Real Info.plist files are a few KiB; anything this large is not one, and is not read into memory whole.
constexpr std::size_t kLargestPropertyList = 16u << 20;

struct KeyField {
    const char* key;
    std::optional<std::string> BundleInfo::*field;
};

constexpr KeyField kKeys[] = {
    {"CFBundleDisplayName", &BundleInfo::displayName}, {"CFBundleName", &BundleInfo::name},
    {"CFBundleExecutable", &BundleInfo::executable},   {"CFBundleShortVersionString", &BundleInfo::shortVersion},
    {"CFBundleVersion", &BundleInfo::version},         {"CFBundleIdentifier", &BundleInfo::identifier},
};

} // namespace

std::optional<BundleInfo> bundleInfo(const std::string& bytes)
{
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max() ||
        !PropertyListBounds::buildable(bytes)) {
        return std::nullopt;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), std::uint32_t(bytes.size()), &root);
    const std::unique_ptr<void, decltype(&plist_free)> owner(root, &plist_free);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        return std::nullopt;
    }
    BundleInfo info;
    for (const auto& [key, field] : kKeys) {
        const plist_t node = plist_dict_get_item(root, key);
        if (node != nullptr && plist_get_node_type(node) == PLIST_STRING) {
            std::uint64_t length = 0;
            const char* text = plist_get_string_ptr(node, &length);
            if (text != nullptr) {
                info.*field = std::string(text, length);
            }
        }
    }
    return info;
}

std::optional<BundleInfo> readBundleInfo(const std::string& path)
{
    int error = 0;
    const FileDescriptor file = FileDescriptor::openPath(path.c_str(), FileDescriptor::Kind::file, error);
    return file.valid() ? readBundleInfo(file.get()) : std::nullopt;
}

std::optional<BundleInfo> readBundleInfo(int fd)
{
    const auto bytes = BoundedFile::read(fd, kLargestPropertyList + 1);
    if (!bytes || bytes->size() > kLargestPropertyList) {
        return std::nullopt;
    }
    return bundleInfo(*bytes);
}

} // namespace PropertyList
