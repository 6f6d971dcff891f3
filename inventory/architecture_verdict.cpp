/*
 * Decides an entry's status by a fixed order of tests and spells out its CPU types as text. An
 * empty type set is settled first, then an Intel-only executable; past those two, Intel-only
 * components take precedence over what an arm64 executable would otherwise give.
 */
#include "inventory/architecture_verdict.h"

#include <cstdio>

#include "inventory/status_text.h"

namespace ArchitectureVerdict {
namespace {

std::string cpuName(MachO::CpuType type)
{
    switch (type) {
    case MachO::kCpuArm64: return "arm64";
    case MachO::kCpuArm: return "arm";
    case MachO::kCpuX86_64: return "x86_64";
    case MachO::kCpuI386: return "i386";
    default: {
        char buffer[16];
        // Needs 11 of the 16 bytes: "0x", eight hex digits and the NUL.
        std::snprintf(buffer, sizeof buffer, "0x%08x", unsigned(type));
        return buffer;
    }
    }
}

} // namespace

ArchitectureStatus status(const MachO::CpuTypeSet& types, bool hasIntelComponents, EntryKind kind)
{
    if (types.empty()) {
        if (hasIntelComponents) {
            return ArchitectureStatus::intelComponents;
        }
        return kind == EntryKind::browser ? ArchitectureStatus::browserManual : ArchitectureStatus::unclear;
    }
    const bool hasArm64 = types.contains(MachO::kCpuArm64);
    if (MachO::intelOnly(types)) {
        return ArchitectureStatus::intelOnly;
    }
    // An executable with x86_64 and arm64 would be universal, but one Intel-only component inside
    // turns that into intelComponents. Without arm64 the result is otherArchitecture with or
    // without components.
    if (hasIntelComponents) {
        return hasArm64 ? ArchitectureStatus::intelComponents : ArchitectureStatus::otherArchitecture;
    }
    if (hasArm64) {
        return types.contains(MachO::kCpuX86_64) ? ArchitectureStatus::universal : ArchitectureStatus::appleSilicon;
    }
    return ArchitectureStatus::otherArchitecture;
}

std::string architectures(const MachO::CpuTypeSet& types)
{
    if (types.empty()) {
        return std::string(StatusText::kNotRecognised);
    }
    std::string text;
    for (const MachO::CpuType type : types) { // the set is ordered by numeric value
        if (!text.empty()) {
            text += ", ";
        }
        text += cpuName(type);
    }
    return text;
}

} // namespace ArchitectureVerdict
