// Reading the start of a file without ever waiting on it: opening never blocks (a FIFO, socket or device where
// a file is expected reads as nothing) and only regular files are read. Any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace BoundedFile {

// Up to `limit` bytes from the start of the regular file open at `fd`, read to its end; no value when it is
// not a regular file, or a read fails before anything was read.
std::optional<std::string> read(int fd, std::size_t limit);

// The same for the file at `path` (symbolic links followed); no value when it cannot be opened.
std::optional<std::string> read(const std::string& path, std::size_t limit);

// A single read of at most `buffer.size()` bytes from the file open at `fd` into `buffer`, the cheap form for
// headers; returns the number of bytes read (0 for anything unreadable). `knownRegular` skips the file type
// check for a file a directory listing has just reported as regular (the descriptor was opened non-blocking,
// so a file swapped for a FIFO meanwhile still cannot make it wait).
std::size_t readHead(int fd, std::span<std::uint8_t> buffer, bool knownRegular);

// The same for the file at `path` (symbolic links followed).
std::size_t readHead(const std::string& path, std::span<std::uint8_t> buffer, bool knownRegular);

} // namespace BoundedFile
