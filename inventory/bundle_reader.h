// Turns one entry found by the walk into its `AppResult`: bundle information or manifest, the main executable's
// CPU types, and the Intel-only program files inside a bundle folder. Everything is read through descriptors
// beneath the entry, never through a symbolic link, except the property list's and the main executable's own
// name, which is followed as the system follows it. A step of a scan: scan thread only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "inventory/entry_kind.h"

class ScanWorkingState;

// Where an entry is: `name` beneath the folder open at `folderFd`, or for a root that is itself an entry, its
// whole path with `folderFd` AT_FDCWD (a root's own links are followed; nothing below a root is).
struct EntryLocation {
    int folderFd = -1;
    std::string_view name;
    std::optional<bool> isDirectory; // as the listing reported it; absent for a root
    int openedFolder = -1;           // the entry's folder when the walk already opened it
    std::string path;                // resolved and standardised: the record's path
};

namespace BundleReader {

// Appends at most one record to the state; none when the path was inspected before in this scan, when the
// scan is cancelled meanwhile, or when a generic bundle holds no program code at all.
void inspect(ScanWorkingState& state, const EntryLocation& entry, EntryKind kind);

} // namespace BundleReader
