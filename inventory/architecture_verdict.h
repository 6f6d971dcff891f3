// The status and architecture texts of an entry, from the CPU types of its main executable and the Intel-only
// program files found inside it. Pure functions; any thread.
#pragma once

#include <string>

#include "inventory/architecture_status.h"
#include "inventory/entry_kind.h"
#include "inventory/macho.h"

namespace ArchitectureVerdict {

ArchitectureStatus status(const MachO::CpuTypeSet& types, bool hasIntelComponents, EntryKind kind);

// "x86_64, arm64" in ascending CPU type order; "Nicht erkannt" for the empty set.
std::string architectures(const MachO::CpuTypeSet& types);

} // namespace ArchitectureVerdict
