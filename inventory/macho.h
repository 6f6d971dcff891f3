// Which CPU types a program file holds, from its Mach-O header or fat header table alone. Stateless; any thread.
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "inventory/macho_constants.h"

namespace MachO {

using CpuTypeSet = std::set<CpuType>; // ordered: the architecture text lists types by numeric value

// Reads at most the first 8192 bytes. Never fails and never waits: anything that is not a readable regular
// file (a FIFO, socket, device, folder, missing or unreadable file) gives the empty set.
CpuTypeSet read(const std::string& path);

// The same for the file open at `fd`. `knownRegular` is for a file a directory listing has just reported as a
// regular file: it saves the type check, the one system call per file that a bundle's component search can do
// without.
CpuTypeSet read(int fd, bool knownRegular);

// The CPU types named by the header in `bytes`; empty when the bytes are not a (complete) Mach-O header.
CpuTypeSet architectures(std::span<const std::uint8_t> bytes);

// True when the set holds an Intel type and no ARM type.
bool intelOnly(const CpuTypeSet& types);

} // namespace MachO
