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
        std::snprintf(buffer, sizeof buffer, "0x%08x", unsigned(type));
        return buffer;
    }
    }
}

} // namespace

std::string status(const MachO::CpuTypeSet& types, bool hasIntelComponents, EntryKind kind)
{
    if (types.empty()) {
        if (hasIntelComponents) {
            return std::string(StatusText::kIntelComponents);
        }
        return std::string(kind == EntryKind::browser ? StatusText::kBrowserManual : StatusText::kUnclear);
    }
    const bool hasArm64 = types.contains(MachO::kCpuArm64);
    if (MachO::intelOnly(types)) {
        return std::string(StatusText::kIntelOnly);
    }
    if (hasIntelComponents) {
        return std::string(hasArm64 ? StatusText::kIntelComponents : StatusText::kOtherArchitecture);
    }
    if (hasArm64) {
        return std::string(types.contains(MachO::kCpuX86_64) ? StatusText::kUniversal : StatusText::kAppleSilicon);
    }
    return std::string(StatusText::kOtherArchitecture);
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
