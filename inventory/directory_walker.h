// Depth-first enumeration below a folder: a folder is visited before its contents, symbolic links are never
// followed, hidden items (names starting with ".") are skipped unless asked for, and the visitor may cut off a
// folder's contents. Runs on the calling thread; keeps no file descriptor open between folders, so any depth
// is walked with two descriptors at most.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

enum class FileType : std::uint8_t { unknown, directory, regular, symbolicLink, other };

struct WalkItem {
    std::string path;
    FileType type = FileType::unknown; // unknown when the type could not be read
};

enum class WalkDecision : std::uint8_t { Continue, SkipChildren, Stop };

namespace DirectoryWalker {

using Visitor = std::function<WalkDecision(const WalkItem&)>;
// Called for every folder that cannot be read, with its path and the errno; false stops the whole walk.
using ErrorHandler = std::function<bool(const std::string& path, int error)>;

// False when the root itself cannot be opened for enumeration (nothing is visited then). A root that is not a
// folder is walked as empty.
bool walk(const std::string& root, bool includeHidden, const Visitor& visit, const ErrorHandler& onError);

} // namespace DirectoryWalker
