// Whether a property list may be handed to libplist. Its readers recurse once per nesting level (reading,
// and freeing the tree), the binary reader also scans the whole path at every level and copies an object once
// per reference to it: a deep or self-multiplying list would overflow a worker's stack or run for hours.
// Any thread.
#pragma once

#include <string_view>

namespace PropertyListBounds {

// Deeper than any real bundle information, and shallow enough for libplist's recursion on a 512 KiB stack.
inline constexpr int kDeepestNesting = 256;

// False when the tree libplist would build from `bytes` nests deeper than kDeepestNesting, or, for a binary
// list, refers to itself, would hold more values than `bytes` has bytes, or cannot be walked at all (libplist
// refuses those as well). Linear in the size of `bytes`, with constant stack.
bool buildable(std::string_view bytes);

} // namespace PropertyListBounds
