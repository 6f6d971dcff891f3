// Turns one entry found by the walk into its `AppResult`: bundle information or manifest, the main executable's
// CPU types, and the Intel-only program files inside a bundle folder. A step of a scan: scan thread only.
#pragma once

#include <string>

#include "inventory/entry_kind.h"

class ScanSession;

namespace BundleReader {

// Appends at most one record to the session; none when the path was inspected before in this scan, when the
// scan is cancelled meanwhile, or when a generic bundle holds no program code at all.
void inspect(ScanSession& session, const std::string& path, EntryKind kind);

} // namespace BundleReader
