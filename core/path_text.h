// Absolute paths as text: standardising and splitting them without touching the file system. Any thread.
#pragma once

#include <string>
#include <string_view>

namespace PathText {

// Removes "." components, empty components and trailing separators, and resolves ".." lexically
// ("/a/b/../c" → "/a/c"; ".." above the root stays at the root). "/" stays "/".
std::string standardized(std::string_view path);

// The last path component ("/a/b.app" → "b.app"; "/" → "/").
std::string_view lastComponent(std::string_view path);

// The text after the last "." of the last component; empty when there is none or the only dot is the first
// character (".hidden" has no extension).
std::string_view extension(std::string_view path);

// The last component without its extension ("4.10.2_0" → "4.10"; ".hidden" stays whole).
std::string_view lastComponentWithoutExtension(std::string_view path);

// `base` + "/" + `relative`, without doubling the separator.
std::string appending(std::string_view base, std::string_view relative);

// `path` is `folder` or lies below it, both standardised. A folder of "/" holds every absolute path.
bool isAtOrBelow(std::string_view path, std::string_view folder);

// `path` made absolute against the current folder, standardised.
std::string absolute(std::string_view path);

} // namespace PathText
