/*
 * Builds libplist trees from flat maps or key paths and stores them, serialized as XML or binary,
 * in a TempTree. Both public writers only assemble a tree; they pass its root to writeTree, which
 * frees it and returns the path the TempTree gave.
 */
#include "tests/support/bundle_builder.h"

#include <cstdlib>
#include <iterator>

#include <plist/plist.h>

namespace {

// Writes `root` and frees it.
std::string writeTree(const TempTree& tree, const std::string& relative, plist_t root, PlistFormat format)
{
    char* data = nullptr;
    std::uint32_t length = 0;
    if (format == PlistFormat::xml) {
        plist_to_xml(root, &data, &length);
    } else {
        plist_to_bin(root, &data, &length);
    }
    // The length goes along because binary property lists contain zero bytes.
    const std::string path = tree.file(relative, std::string_view(data, length));
    std::free(data);
    plist_free(root);
    return path;
}

} // namespace

std::string writePlist(const TempTree& tree, const std::string& relative, const std::map<std::string, PlistValue>& keys,
                       PlistFormat format)
{
    plist_t dict = plist_new_dict();
    for (const auto& [key, value] : keys) {
        plist_t node = nullptr;
        if (const auto* text = std::get_if<std::string>(&value)) {
            node = plist_new_string(text->c_str());
        } else if (const auto* number = std::get_if<std::int64_t>(&value)) {
            node = plist_new_uint(std::uint64_t(*number));
        } else {
            node = plist_new_bool(std::get<bool>(value) ? 1 : 0);
        }
        // The dictionary takes over the node, so freeing the root later frees it too.
        plist_dict_set_item(dict, key.c_str(), node);
    }
    return writeTree(tree, relative, dict, format);
}

std::string writeNestedPlistText(const TempTree& tree, const std::string& relative,
                                 std::initializer_list<std::string> keys, const std::string& text, PlistFormat format)
{
    plist_t node = plist_new_string(text.c_str());
    // Wraps from the innermost key outwards: keys a, b with text x give {b: x}, then {a: {b: x}}.
    // Without keys the root is the bare string.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, key->c_str(), node);
        node = dict;
    }
    return writeTree(tree, relative, node, format);
}
