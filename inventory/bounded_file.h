// Reading the start of a file without ever waiting on it: only regular files are read, and opening never blocks
// (a FIFO, socket or device where a file is expected reads as nothing). Any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace BoundedFile {

// Up to `limit` bytes from the start of the regular file at `path`; no value when it cannot be opened, is not
// a regular file, or a read fails before anything was read.
std::optional<std::string> read(const std::string& path, std::size_t limit);

} // namespace BoundedFile
