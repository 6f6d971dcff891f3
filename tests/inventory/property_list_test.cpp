/*
 * Feeds PropertyList::bundleInfo with XML and binary lists that are large, deeply nested or
 * self-multiplying, and expects either the bundle's name or no result. The builders place
 * CFBundleName next to the costly part, so reading the name shows that the whole list was
 * accepted. Binary lists come from libplist, except one assembled by hand. One test varies the
 * amount of work, the other the nesting, which it parses on a small stack.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <plist/plist.h>

#include "inventory/property_list.h"
#include "inventory/property_list_bounds.h"
#include "tests/support/small_stack.h"

namespace {

// Ends right after the key Nested, so whatever follows must begin with exactly one value; kTail
// then closes the dictionary.
const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                          "<key>CFBundleName</key><string>Deep</string>\n<key>Nested</key>";
const std::string kTail = "</dict>\n</plist>\n";

std::string repeated(std::string_view unit, int times)
{
    std::string out;
    out.reserve(unit.size() * std::size_t(times));
    for (int i = 0; i < times; ++i) {
        out += unit;
    }
    return out;
}

// The name's dictionary with `count` more keys.
std::string xmlKeys(int count)
{
    std::string keys;
    for (int i = 0; i < count; ++i) {
        keys += "<key>k" + std::to_string(i) + "</key><true/>";
    }
    return kHead + "<true/>" + keys + kTail;
}

// The name's dictionary holds `arrays` nested arrays, so the list nests one level deeper than that.
std::string xmlNested(int arrays, std::string_view open = "<array>", std::string_view close = "</array>")
{
    return kHead + repeated(open, arrays) + repeated(close, arrays) + kTail;
}

// Takes over the tree and frees it, so a caller must not use root afterwards. The bytes are copied
// with their length because binary lists contain zeros.
std::string binary(plist_t root)
{
    char* data = nullptr;
    std::uint32_t length = 0;
    plist_to_bin(root, &data, &length);
    std::string bytes(data, length);
    std::free(data);
    plist_free(root);
    return bytes;
}

// Builds from the inside out: each new array takes the previous one as its item and owns it from
// then on. The loop starts at 1 because the innermost array already counts. No recursion is
// needed, so 20,000 levels cost no stack here.
std::string binaryNested(int arrays)
{
    plist_t nested = plist_new_array();
    for (int i = 1; i < arrays; ++i) {
        plist_t outer = plist_new_array();
        plist_array_append_item(outer, nested);
        nested = outer;
    }
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleName", plist_new_string("Deep"));
    plist_dict_set_item(root, "Nested", nested);
    return binary(root);
}

// libplist writes one object for equal strings and refers to it from every place it stands.
std::string binarySharedString(int uses)
{
    plist_t list = plist_new_array();
    for (int i = 0; i < uses; ++i) {
        plist_array_append_item(list, plist_new_string("same"));
    }
    plist_t root = plist_new_dict();
    plist_dict_set_item(root, "CFBundleName", plist_new_string("Deep"));
    plist_dict_set_item(root, "Shared", list);
    return binary(root);
}

// What no writer makes: object i refers twice to object i + 1, `levels` times, so the tree libplist would build
// doubles at every level although each object is stored once. One-byte references and offsets.
std::string binaryDoubling(int levels)
{
    // The top dictionary's keys and values, each string's length in its marker's low nibble.
    std::vector<std::string> objects = {{'\xD2', 1, 2, 3, 4},
                                        '\x5C' + std::string("CFBundleName"),
                                        '\x56' + std::string("Nested"),
                                        '\x54' + std::string("Deep")};
    for (int i = 0; i < levels; ++i) {
        // The object about to be added has index size(), so the next one is size() + 1. The first
        // array is object 4, as the dictionary's last reference says, and refers to 5.
        const char next = char(objects.size() + 1);
        objects.push_back({'\xA2', next, next});
    }
    // An empty array ends the chain, so the last level's references point to an object that
    // exists.
    objects.emplace_back("\xA0");
    std::string bytes = "bplist00";
    std::string offsets;
    for (const auto& object : objects) {
        // An offset must fit into one byte. With 64 levels the last object starts at 8 + 30 + 64 *
        // 3 = 230, which does; from 73 levels on it would not.
        offsets += char(bytes.size());
        bytes += object;
    }
    const std::size_t table = bytes.size();
    bytes += offsets;
    // The trailer has 32 bytes: six zeros, the sizes of an offset and of a reference, then object
    // count, top object and table position as big-endian 64-bit numbers. For 64 levels these are
    // 69, 0 and 231.
    bytes += std::string(6, '\0') + '\x01' + '\x01';
    for (const std::uint64_t value : {std::uint64_t(objects.size()), std::uint64_t(0), std::uint64_t(table)}) {
        for (int shift = 56; shift >= 0; shift -= 8) {
            bytes += char((value >> shift) & 0xFF);
        }
    }
    return bytes;
}

TEST(PropertyList, ListsThatWouldCostTooMuchToReadAreUnreadable)
{
    // Rows come in pairs around a limit, such as 200,000 values read and 300,000 refused. The
    // binary array stores its string once, yet its 300,000 references count. If each of 20,000
    // entities moved the 100,000 characters behind it, that would be about two billion bytes
    // moved.
    const struct {
        std::string_view name;
        std::string bytes;
        std::optional<std::string> nameRead; // no value: unreadable
    } cases[] = {
        {"XML array of 200,000 values", kHead + "<array>" + repeated("<true/>", 200'000) + "</array>" + kTail, "Deep"},
        {"XML array of 300,000 values", kHead + "<array>" + repeated("<true/>", 300'000) + "</array>" + kTail,
         std::nullopt},
        {"binary array of 300,000 values", binarySharedString(300'000), std::nullopt},
        {"XML dictionary of 5,000 keys", xmlKeys(5'000), "Deep"},
        {"XML dictionary of 20,000 keys, each looked up among the others", xmlKeys(20'000), std::nullopt},
        {"XML text of 100 KB with 1,000 entities",
         kHead + "<string>" + repeated("&amp;" + std::string(95, 'x'), 1'000) + "</string>" + kTail, "Deep"},
        {"XML text of 100 KB with 20,000 entities, each moving the rest",
         kHead + "<string>" + repeated("&amp;", 20'000) + std::string(100'000, 'x') + "</string>" + kTail,
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<BundleInfo> info = PropertyList::bundleInfo(c.bytes);
        // An unreadable list becomes a missing name here, so one comparison covers both outcomes.
        EXPECT_EQ(info ? info->name : std::nullopt, c.nameRead);
    }
}

TEST(PropertyList, DeepListsEndAsUnreadableOnAWorkerStack)
{
    constexpr int kDeepest = PropertyListBounds::kDeepestNesting;
    // The dictionary is a level of its own, so kDeepest - 1 arrays reach the limit exactly and
    // kDeepest arrays exceed it. In the rows with hidden closing tags, counting those tags would
    // bring the depth back down after each opening, and 20,000 real levels would look flat.
    const struct {
        std::string_view name;
        std::string bytes;
        std::optional<std::string> nameRead; // no value: unreadable
    } cases[] = {
        {"XML as deep as allowed", xmlNested(kDeepest - 1), "Deep"},
        {"XML one level deeper", xmlNested(kDeepest), std::nullopt},
        {"XML 20,000 deep overflowed the stack", xmlNested(20'000), std::nullopt},
        {"XML empty containers do not nest",
         kHead + "<array>" + repeated("<array/><dict />", 20'000) + "</array>" + kTail, "Deep"},
        {"XML nesting inside a comment is no nesting",
         kHead + "<!-- " + repeated("<array>", 20'000) + " --><true/>" + kTail, "Deep"},
        {"XML closing tags hidden in comments do not end the nesting", xmlNested(20'000, "<array><!-- </array> -->"),
         std::nullopt},
        {"XML closing tags hidden in quoted attributes do not end the nesting",
         xmlNested(20'000, "<array a=\"</array>\">"), std::nullopt},
        {"binary as deep as allowed", binaryNested(kDeepest - 1), "Deep"},
        {"binary one level deeper", binaryNested(kDeepest), std::nullopt},
        {"binary 20,000 deep overflowed the stack and took seconds", binaryNested(20'000), std::nullopt},
        {"binary string shared a thousand times", binarySharedString(1000), "Deep"},
        {"binary references doubling 64 times would never end", binaryDoubling(64), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<BundleInfo> info;
        // Only the parsing runs on the small stack; the result is stored outside and checked
        // afterwards.
        runOnSmallStack([&] { info = PropertyList::bundleInfo(c.bytes); });
        if (c.nameRead) {
            // Stops the test before the next line would dereference an empty optional.
            ASSERT_TRUE(info.has_value());
            EXPECT_EQ(info->name, c.nameRead);
        } else {
            EXPECT_EQ(info, std::nullopt);
        }
    }
}

} // namespace
