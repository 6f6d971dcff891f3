// Whether a property list may be handed to libplist. Its readers recurse once per nesting level (reading,
// and freeing the tree), the binary reader also scans the whole path at every level and copies an object once
// per reference to it, and the XML reader looks every key up among its dictionary's earlier keys and moves the
// rest of a text once per entity: a deep, self-multiplying or wide list would overflow a worker's stack or run
// for minutes. Any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace PropertyListBounds {

// Deeper than any real bundle information, and shallow enough for libplist's recursion on a 512 KiB stack.
inline constexpr int kDeepestNesting = 256;
// Values in the tree, every copy counted; a real Info.plist holds hundreds to a few thousand. The binary reader
// checks each value against its whole path, so this many at the deepest level take about a quarter second.
inline constexpr std::uint64_t kMostValues = std::uint64_t(1) << 18;
// Key look-ups of an XML list: a dictionary of about 5,800 keys, some 100 ms.
inline constexpr std::uint64_t kMostKeyComparisons = std::uint64_t(1) << 24;
// Bytes moved to unescape an XML list's texts: a 100 KB text with 10,000 entities, well under a second.
inline constexpr std::uint64_t kMostEntityMoves = std::uint64_t(1) << 30;

// False when the tree libplist would build from `bytes` nests deeper than kDeepestNesting or holds more than
// kMostValues values; for an XML list when reading it would take more than the work above; for a binary list
// when it refers to itself or cannot be walked at all (libplist refuses those as well). Linear in the size of
// `bytes`, with constant stack.
bool buildable(std::string_view bytes);

} // namespace PropertyListBounds
