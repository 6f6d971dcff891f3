// Depth-first enumeration below a folder held open by descriptor: a folder is visited before its contents,
// everything is opened relative to its parent's descriptor and no symbolic link is ever followed, so the walk
// cannot leave its root whatever changes on disk meanwhile. Hidden items (names starting with ".") are skipped
// unless asked for, and the visitor may cut off a folder's contents. Runs on the calling thread; at most
// `kMaxOpenFolders` descriptors are held however deep the tree goes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "inventory/directory_listing.h"
#include "inventory/file_descriptor.h"

// One item during its visit; the references stay valid only for the visit.
class WalkItem {
public:
    WalkItem(const std::string& path, std::size_t relativeStart, std::size_t nameStart, FileType type, int folderFd)
        : path(path), relative(std::string_view(path).substr(relativeStart)),
          name(std::string_view(path).substr(nameStart)), type(type), folderFd(folderFd)
    {
    }

    const std::string& path;   // the root's path text followed by `relative`
    std::string_view relative; // below the root, components joined by "/"
    std::string_view name;     // the last component
    FileType type;             // from the listing; unknown when it could not be read
    int folderFd;              // the folder holding the item, open during the visit

    // The item's own folder, opened beneath `folderFd` without following a link: -1 when it is not a folder
    // (any more) or cannot be opened. Opened once per visit; a walk that goes on into the folder reuses it.
    int openFolder() const;
    [[nodiscard]] FileDescriptor takeFolder() const { return std::move(m_folder); }

private:
    mutable FileDescriptor m_folder;
    mutable bool m_opened = false;
};

enum class WalkDecision : std::uint8_t { Continue, SkipChildren, Stop };

namespace DirectoryWalker {

inline constexpr std::size_t kMaxOpenFolders = 48;

using Visitor = std::function<WalkDecision(const WalkItem&)>;
// Called for every folder that cannot be read, with its path and the errno; false stops the whole walk.
using ErrorHandler = std::function<bool(const std::string& path, int error)>;

// Walks the folder open at `rootFd` (the caller keeps it; its read position is used up), naming items below
// `rootPath`. False when the root itself cannot be listed at all (nothing is visited then).
bool walk(int rootFd, const std::string& rootPath, bool includeHidden, const Visitor& visit,
          const ErrorHandler& onError);

} // namespace DirectoryWalker
