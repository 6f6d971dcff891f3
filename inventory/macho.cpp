/*
 * Finds CPU types by reading the head of a file into a fixed buffer and parsing only those bytes.
 * Both read overloads hand the filled part to architectures, which takes the magic, lets layoutFor
 * choose byte order and entry size, and then reads either the one CPU type of a thin file or the
 * table of a fat one. Bytes that do not fit give an empty set, for which intelOnly is false.
 */
#include "inventory/macho.h"

#include <array>
#include <optional>

#include "inventory/bounded_file.h"

namespace MachO {
namespace {

// Bounds-checked 32-bit reads; offsets are 64-bit so a large count can never wrap past the buffer.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    [[nodiscard]] std::optional<std::uint32_t> word(std::uint64_t offset, bool littleEndian) const
    {
        if (offset + 4 > m_bytes.size()) {
            return std::nullopt;
        }
        // Widened to unsigned 32 bits first, as a plain byte would be promoted to int and a shift
        // by 24 could reach its sign bit.
        std::array<std::uint32_t, 4> b{};
        for (std::size_t i = 0; i < 4; ++i) {
            b[i] = m_bytes[offset + i];
        }
        if (littleEndian) {
            return b[3] << 24 | b[2] << 16 | b[1] << 8 | b[0];
        }
        return b[0] << 24 | b[1] << 16 | b[2] << 8 | b[3];
    }

    [[nodiscard]] std::uint64_t size() const { return m_bytes.size(); }

private:
    std::span<const std::uint8_t> m_bytes;
};

struct Layout {
    bool fat = false;
    bool littleEndian = false;
    std::uint32_t entrySize = 0;
};

// The magic is read big-endian, so a swapped constant means the rest of the header is
// little-endian: CF FA ED FE reads as kCigam64, and the CPU bytes 07 00 00 01 then give
// 0x01000007, kCpuX86_64.
std::optional<Layout> layoutFor(std::uint32_t magic)
{
    switch (magic) {
    case kFatMagic: return Layout{true, false, kFatEntrySize};
    case kFatMagic64: return Layout{true, false, kFatEntrySize64};
    case kFatCigam: return Layout{true, true, kFatEntrySize};
    case kFatCigam64: return Layout{true, true, kFatEntrySize64};
    case kMagic:
    case kMagic64: return Layout{false, false, 0};
    case kCigam:
    case kCigam64: return Layout{false, true, 0};
    default: return std::nullopt;
    }
}

} // namespace

CpuTypeSet architectures(std::span<const std::uint8_t> bytes)
{
    const Cursor cursor(bytes);
    const auto magic = cursor.word(0, false);
    if (!magic) {
        return {};
    }
    const auto layout = layoutFor(*magic);
    if (!layout) {
        return {};
    }
    if (!layout->fat) {
        const auto cpu = cursor.word(4, layout->littleEndian);
        return cpu ? CpuTypeSet{*cpu} : CpuTypeSet{};
    }
    const auto count = cursor.word(4, layout->littleEndian);
    // The limit keeps the table within the header buffer: 128 entries of 32 bytes plus 8 make
    // 4104, below 8192.
    if (!count || *count == 0 || *count > kMaxFatEntries) {
        return {};
    }
    // A partly readable table gives nothing rather than a partial answer.
    if (std::uint64_t{*count} * layout->entrySize + 8 > cursor.size()) {
        return {};
    }
    CpuTypeSet types;
    for (std::uint64_t i = 0; i < *count; ++i) {
        // Entries follow the 8 bytes of magic and count and begin with their CPU type, so with
        // 20-byte entries the second is read at 28. Repeated types collapse in the set.
        if (const auto cpu = cursor.word(8 + i * layout->entrySize, layout->littleEndian)) {
            types.insert(*cpu);
        }
    }
    return types;
}

CpuTypeSet read(const std::string& path)
{
    // On the stack: the reader runs for every file of every bundle and needs no more than this.
    std::array<std::uint8_t, kHeaderBytes> buffer;
    const std::size_t size = BoundedFile::readHead(path, buffer, false);
    // Only the bytes actually read are passed on; the rest of the buffer is uninitialised.
    return architectures(std::span(buffer.data(), size));
}

CpuTypeSet read(int fd, bool knownRegular)
{
    std::array<std::uint8_t, kHeaderBytes> buffer;
    const std::size_t size = BoundedFile::readHead(fd, buffer, knownRegular);
    return architectures(std::span(buffer.data(), size));
}

bool intelOnly(const CpuTypeSet& types)
{
    if (types.contains(kCpuArm64) || types.contains(kCpuArm)) {
        return false;
    }
    return types.contains(kCpuI386) || types.contains(kCpuX86_64);
}

} // namespace MachO
