/*
 * Reads texts out of property lists with libplist: a single value by its key path, or the fixed
 * set of bundle fields. Bytes are read up to a size limit, turned into a tree by dictionary and
 * looked up from the top; textOf copies each string out, so results outlive the tree, which is
 * freed on return. An unreadable file, an oversized one or a top level that is not a dictionary
 * gives no value.
 */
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

// Pairs a key with a pointer to the member it fills, which lets bundleInfo handle the fields in
// one loop.
struct KeyField {
    const char* key;
    std::optional<std::string> BundleInfo::*field;
};

constexpr KeyField kKeys[] = {
    {"CFBundleDisplayName", &BundleInfo::displayName}, {"CFBundleName", &BundleInfo::name},
    {"CFBundleExecutable", &BundleInfo::executable},   {"CFBundleShortVersionString", &BundleInfo::shortVersion},
    {"CFBundleVersion", &BundleInfo::version},         {"CFBundleIdentifier", &BundleInfo::identifier},
};

using Tree = std::unique_ptr<void, decltype(&plist_free)>;

// The tree of a list whose top level is a dictionary; an empty pointer for anything else.
Tree dictionary(const std::string& bytes)
{
    // The length goes to libplist as 32 bits, so a longer input is refused rather than cut; the
    // bounds check has to come before the parser builds the tree.
    if (bytes.empty() || bytes.size() > std::numeric_limits<std::uint32_t>::max() ||
        !PropertyListBounds::buildable(bytes)) {
        return Tree(nullptr, &plist_free);
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), std::uint32_t(bytes.size()), &root);
    Tree owner(root, &plist_free);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        owner.reset();
    }
    return owner;
}

std::optional<std::string> textOf(plist_t node)
{
    if (node == nullptr || plist_get_node_type(node) != PLIST_STRING) {
        return std::nullopt;
    }
    std::uint64_t length = 0;
    const char* text = plist_get_string_ptr(node, &length);
    return text != nullptr ? std::optional<std::string>(std::string(text, length)) : std::nullopt;
}

std::optional<std::string> readBounded(const std::string& path)
{
    int error = 0;
    const FileDescriptor file = FileDescriptor::openPath(path.c_str(), FileDescriptor::Kind::file, error);
    if (!file.valid()) {
        return std::nullopt;
    }
    // One byte more than allowed is asked for, so a file of exactly 16 MiB passes while a longer
    // one shows itself by the extra byte.
    auto bytes = BoundedFile::read(file.get(), kLargestPropertyList + 1);
    if (!bytes || bytes->size() > kLargestPropertyList) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<BundleInfo> bundleInfo(const std::string& bytes)
{
    const Tree root = dictionary(bytes);
    if (!root) {
        return std::nullopt;
    }
    BundleInfo info;
    for (const auto& [key, field] : kKeys) {
        // A missing key or a value that is not a string leaves its field empty; the other fields
        // are still filled.
        info.*field = textOf(plist_dict_get_item(root.get(), key));
    }
    return info;
}

std::optional<std::string> readText(const std::string& path, std::initializer_list<std::string_view> keys)
{
    const auto bytes = readBounded(path);
    const Tree root = bytes ? dictionary(*bytes) : Tree(nullptr, &plist_free);
    plist_t node = root.get();
    for (const std::string_view key : keys) {
        if (node == nullptr || plist_get_node_type(node) != PLIST_DICT) {
            return std::nullopt;
        }
        // A string_view need not end in NUL, so a temporary string supplies the ending for the
        // call; the returned node still belongs to root.
        node = plist_dict_get_item(node, std::string(key).c_str());
    }
    return textOf(node);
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
