// The two questions the scan asks about a path that it has not listed itself, following symbolic links as
// the platform's existence and folder tests do. Any thread.
#pragma once

#include <optional>
#include <string>

namespace FileStatus {

bool exists(const std::string& path);

// Whether the item is a folder; no value when it cannot be read.
std::optional<bool> isDirectory(const std::string& path);

} // namespace FileStatus
