/*
 * Checks which CPU types are found in Mach-O headers, first from bytes in memory and then from
 * files on disk. Helpers assemble fat headers word by word, so a table can claim more entries than
 * it holds or use either byte order. MachO::architectures parses bytes, MachO::read does the same
 * for a path, and MachO::intelOnly judges the resulting set. Input that cannot be parsed or opened
 * is expected to give an empty set rather than an error. The tests on real binaries are skipped
 * when the fixtures report a reason.
 */
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "inventory/macho.h"
#include "tests/support/macho_fixtures.h"
#include "tests/support/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using MachO::CpuTypeSet;

// Appends four bytes in the chosen order: 0x01000007 becomes 07 00 00 01 in little-endian and 01
// 00 00 07 in big-endian order.
void putWord(Bytes& bytes, std::uint32_t value, bool littleEndian)
{
    for (int i = 0; i < 4; ++i) {
        const int shift = littleEndian ? 8 * i : 24 - 8 * i;
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// A fat header with `count` entries written, claiming `claimed` entries.
Bytes fatHeader(std::uint32_t magic, std::uint32_t claimed, const std::vector<std::uint32_t>& cpus, bool wide = false,
                bool littleEndian = false)
{
    Bytes bytes;
    // The magic is written big-endian even when the other fields are not. The Cigam constants are
    // the byte-swapped magics, so they already produce the bytes of a little-endian file.
    putWord(bytes, magic, false);
    putWord(bytes, claimed, littleEndian);
    for (std::uint32_t cpu : cpus) {
        putWord(bytes, cpu, littleEndian);
        // Zeros stand in for the rest of the entry after its CPU type: 4 + 16 = 20 bytes in a
        // normal table, 4 + 28 = 32 in a 64-bit one.
        bytes.resize(bytes.size() + (wide ? 28 : 16), 0);
    }
    return bytes;
}

// Here the claimed count matches the entries really written, so a rejected count is due to its
// value and not to missing bytes.
Bytes withCount(std::uint32_t count, std::uint32_t cpu = MachO::kCpuX86_64)
{
    return fatHeader(MachO::kFatMagic, count, std::vector<std::uint32_t>(count, cpu));
}

struct Case {
    std::string_view name;
    Bytes bytes;
    CpuTypeSet expected;
};

TEST(MachOArchitectures, Table)
{
    using namespace MachO;
    // A table is accepted only if it fits the bytes. Two entries of 20 bytes end at 8 + 40 = 48,
    // but a 64-bit magic calls for 8 + 64 = 72, so the row with the wrong stride gives nothing.
    // Counts are accepted up to 128; 0 and 129 give the empty set. Sets compare without regard to
    // the order of the entries.
    const Case cases[] = {
        {"empty", {}, {}},
        {"three bytes", {0xcf, 0xfa, 0xed}, {}},
        {"text", {'#', '!', '/', 'b', 'i', 'n', '/', 's', 'h'}, {}},
        {"thin arm64, little-endian", {0xcf, 0xfa, 0xed, 0xfe, 0x0c, 0x00, 0x00, 0x01}, {kCpuArm64}},
        {"thin x86_64, little-endian", {0xcf, 0xfa, 0xed, 0xfe, 0x07, 0x00, 0x00, 0x01}, {kCpuX86_64}},
        {"thin i386, little-endian 32-bit", {0xce, 0xfa, 0xed, 0xfe, 0x07, 0x00, 0x00, 0x00}, {kCpuI386}},
        {"thin PowerPC, big-endian 32-bit", {0xfe, 0xed, 0xfa, 0xce, 0x00, 0x00, 0x00, 0x12}, {0x12}},
        {"thin big-endian 64-bit", {0xfe, 0xed, 0xfa, 0xcf, 0x01, 0x00, 0x00, 0x12}, {0x01000012}},
        {"thin header cut in the CPU type", {0xcf, 0xfa, 0xed, 0xfe, 0x0c, 0x00}, {}},
        {"fat big-endian, two entries", fatHeader(kFatMagic, 2, {kCpuX86_64, kCpuArm64}), {kCpuX86_64, kCpuArm64}},
        {"fat little-endian fields",
         fatHeader(kFatCigam, 2, {kCpuX86_64, kCpuArm64}, false, true),
         {kCpuX86_64, kCpuArm64}},
        {"fat64 big-endian", fatHeader(kFatMagic64, 2, {kCpuX86_64, kCpuArm64}, true), {kCpuX86_64, kCpuArm64}},
        {"fat64 little-endian",
         fatHeader(kFatCigam64, 3, {kCpuI386, 0x12, kCpuArm}, true, true),
         {kCpuI386, kCpuArm, 0x12}},
        {"fat64 table read with 20-byte stride is wrong",
         fatHeader(kFatMagic64, 2, {kCpuX86_64, kCpuArm64}, false),
         {}},
        {"count 0", withCount(0), {}},
        {"count 1", withCount(1, kCpuArm64), {kCpuArm64}},
        {"count 128", withCount(128), {kCpuX86_64}},
        {"count 129", withCount(129), {}},
        {"count far beyond the buffer", fatHeader(kFatMagic, 0xffffffffu, {kCpuX86_64}), {}},
        {"table longer than the bytes",
         [] {
             // Three entries need 8 + 3 * 20 = 68 bytes. The one written ends at 28 and the
             // padding reaches only 40, and the result is empty although the first entry is
             // intact.
             Bytes b = fatHeader(kFatMagic, 3, {kCpuX86_64});
             b.resize(40, 0);
             return b;
         }(),
         {}},
        {"duplicate CPU types collapse", fatHeader(kFatMagic, 2, {kCpuX86_64, kCpuX86_64}), {kCpuX86_64}},
        {"Java class (major version 52) read as fat", {0xca, 0xfe, 0xba, 0xbe, 0x00, 0x00, 0x00, 0x34}, {}},
        {"Java class long enough is reported as a fat table",
         [] {
             // Java class files share the fat magic. The next word reads as a count of 2, and with
             // 48 bytes the table fits, so the words at offsets 8 and 28 come out as CPU types
             // 0x000a003b and 0.
             Bytes b{0xca, 0xfe, 0xba, 0xbe, 0x00, 0x00, 0x00, 0x02, 0x00, 0x0a, 0x00, 0x3b};
             b.resize(8 + 2 * 20, 0);
             return b;
         }(),
         {0x000a003b, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MachO::architectures(c.bytes), c.expected);
    }
}

TEST(MachOIntelOnly, Table)
{
    using namespace MachO;
    // True needs at least one Intel type and no ARM type. 0x12, PowerPC, does not prevent it next
    // to x86_64 but is not enough alone, and an empty set is never Intel-only.
    const std::pair<CpuTypeSet, bool> cases[] = {
        {{}, false},
        {{kCpuI386}, true},
        {{kCpuX86_64}, true},
        {{kCpuI386, kCpuX86_64}, true},
        {{kCpuX86_64, 0x12}, true},
        {{kCpuX86_64, kCpuArm64}, false},
        {{kCpuI386, kCpuArm}, false},
        {{kCpuArm}, false},
        {{0x12}, false},
    };
    for (const auto& [types, expected] : cases) {
        EXPECT_EQ(MachO::intelOnly(types), expected) << types.size();
    }
}

class MachORealFiles : public testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so the bodies can use the fixtures
        // without checking again.
        if (!fixtures().skipReason().empty()) {
            GTEST_SKIP() << fixtures().skipReason();
        }
    }
    static MachOFixtures& fixtures() { return MachOFixtures::instance(); }
};

TEST_F(MachORealFiles, ThinObjectsExecutablesAndDylibs)
{
    using namespace MachO;
    auto& f = fixtures();
    const std::pair<std::string, CpuTypeSet> cases[] = {
        {f.object(Triple::kX86_64), {kCpuX86_64}},     {f.object(Triple::kArm64), {kCpuArm64}},
        {f.object(Triple::kI386), {kCpuI386}},         {f.object(Triple::kArmv7), {kCpuArm}},
        {f.executable(Triple::kX86_64), {kCpuX86_64}}, {f.executable(Triple::kArm64), {kCpuArm64}},
        {f.dylib(Triple::kX86_64), {kCpuX86_64}},      {f.dylib(Triple::kArm64), {kCpuArm64}},
    };
    for (const auto& [path, expected] : cases) {
        EXPECT_EQ(MachO::read(path), expected) << path;
    }
}

TEST_F(MachORealFiles, FatFilesWithTwoThreeAndFourSlices)
{
    using namespace MachO;
    auto& f = fixtures();
    const auto universal = f.fat({f.executable(Triple::kX86_64), f.executable(Triple::kArm64)});
    EXPECT_EQ(MachO::read(universal), (CpuTypeSet{kCpuX86_64, kCpuArm64}));
    EXPECT_FALSE(MachO::intelOnly(MachO::read(universal)));

    // One slice is an object file and the other an executable; only the CPU types matter for the
    // result, not the kind of file.
    const auto intel = f.fat({f.object(Triple::kI386), f.executable(Triple::kX86_64)});
    EXPECT_EQ(MachO::read(intel), (CpuTypeSet{kCpuI386, kCpuX86_64}));
    EXPECT_TRUE(MachO::intelOnly(MachO::read(intel)));

    const auto three = f.fat({f.dylib(Triple::kX86_64), f.dylib(Triple::kArm64), f.object(Triple::kI386)});
    EXPECT_EQ(MachO::read(three), (CpuTypeSet{kCpuI386, kCpuX86_64, kCpuArm64}));

    // Four slices mix 32-bit and 64-bit types of both families, so a type lost or confused with
    // its wider relative would show.
    const auto four = f.fat({f.executable(Triple::kX86_64), f.executable(Triple::kArm64), f.object(Triple::kArmv7),
                             f.object(Triple::kI386)});
    EXPECT_EQ(MachO::read(four), (CpuTypeSet{kCpuI386, kCpuArm, kCpuX86_64, kCpuArm64}));
}

TEST(MachORead, OddFilesGiveTheEmptySetAtOnce)
{
    TempTree tree;
    EXPECT_EQ(MachO::read(tree.path("missing")), CpuTypeSet{});
    EXPECT_EQ(MachO::read(tree.file("empty")), CpuTypeSet{});
    EXPECT_EQ(MachO::read(tree.dir("folder")), CpuTypeSet{});

    // A FIFO without a writer would block a plain open() forever.
    const std::string fifo = tree.path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(MachO::read(fifo), CpuTypeSet{});

    const std::string socketPath = tree.path("sock");
    // Binding the socket creates the file at that path. It has to stay there until the read is
    // done, and open() on a socket file fails.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The strict comparison leaves room for a terminating zero, which the zero-initialized address
    // already holds behind the copied path.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(MachO::read(socketPath), CpuTypeSet{});
    ::close(listener);

    // A character device that would hand out bytes forever, and one that blocks on a terminal.
    EXPECT_EQ(MachO::read("/dev/zero"), CpuTypeSet{});
    EXPECT_EQ(MachO::read("/dev/null"), CpuTypeSet{});

    // Only the header counts: a thin header followed by megabytes of anything.
    std::vector<std::uint8_t> big(3 << 20, 0xab);
    const std::uint8_t header[] = {0xcf, 0xfa, 0xed, 0xfe, 0x0c, 0x00, 0x00, 0x01};
    // Overwrites the first eight of 3 MiB; the remaining bytes stay 0xab and must not influence
    // the result.
    std::copy(std::begin(header), std::end(header), big.begin());
    EXPECT_EQ(MachO::read(tree.file("big", big)), CpuTypeSet{MachO::kCpuArm64});
}

TEST(MachORead, UnreadableFileGivesTheEmptySet)
{
    TempTree tree;
    const std::uint8_t header[] = {0xcf, 0xfa, 0xed, 0xfe, 0x0c, 0x00, 0x00, 0x01};
    const std::string readable = tree.file("open", header);
    const std::string locked = tree.file("locked", header);
    ::chmod(locked.c_str(), 0);
    // The check runs without privileges, so the folder itself must be reachable for other users;
    // otherwise the readable file would fail too.
    openForOthers(tree.path());
    std::string failure;
    // Root ignores permission bits, hence the drop of privileges. Reading the open file in the
    // same check proves that the empty set for the locked one comes from its mode and not from an
    // unreachable folder.
    EXPECT_TRUE(runUnprivileged(
        [&] { return MachO::read(locked).empty() && MachO::read(readable) == CpuTypeSet{MachO::kCpuArm64}; }, failure))
        << failure;
}

} // namespace
