// Mach-O vocabulary: the header magics and the CPU types that carry a meaning for the verdict.
#pragma once

#include <cstdint>

namespace MachO {

using CpuType = std::uint32_t;

inline constexpr CpuType kAbi64 = 0x01000000u; // CPU_ARCH_ABI64
inline constexpr CpuType kCpuI386 = 7u;        // CPU_TYPE_X86
inline constexpr CpuType kCpuX86_64 = kCpuI386 | kAbi64;
inline constexpr CpuType kCpuArm = 12u; // CPU_TYPE_ARM
inline constexpr CpuType kCpuArm64 = kCpuArm | kAbi64;

// Magics as read big-endian from the first four bytes.
inline constexpr std::uint32_t kFatMagic = 0xCAFEBABEu;   // FAT_MAGIC
inline constexpr std::uint32_t kFatMagic64 = 0xCAFEBABFu; // FAT_MAGIC_64
inline constexpr std::uint32_t kFatCigam = 0xBEBAFECAu;   // FAT_CIGAM
inline constexpr std::uint32_t kFatCigam64 = 0xBFBAFECAu; // FAT_CIGAM_64
inline constexpr std::uint32_t kMagic = 0xFEEDFACEu;      // MH_MAGIC
inline constexpr std::uint32_t kMagic64 = 0xFEEDFACFu;    // MH_MAGIC_64
inline constexpr std::uint32_t kCigam = 0xCEFAEDFEu;      // MH_CIGAM
inline constexpr std::uint32_t kCigam64 = 0xCFFAEDFEu;    // MH_CIGAM_64

inline constexpr std::uint32_t kFatEntrySize = 20;   // sizeof(fat_arch)
inline constexpr std::uint32_t kFatEntrySize64 = 32; // sizeof(fat_arch_64)
inline constexpr std::uint32_t kMaxFatEntries = 128;

// Only the start of a file is ever read: a full 64-bit fat table of 128 entries fits.
inline constexpr std::size_t kHeaderBytes = 8192;

} // namespace MachO
