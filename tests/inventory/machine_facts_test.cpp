// What a report says about the machine it describes, read from a system volume laid out as a Mac keeps it or as
// other systems do.
#include <gtest/gtest.h>

#include "inventory/machine_facts.h"
#include "tests/support/bundle_builder.h"
#include "tests/support/temp_tree.h"

namespace {

// Both paths are relative to the volume's root; the rows put "Vol/" in front because the volume is
// a folder inside the temporary tree.
constexpr const char* kPreferences = "Library/Preferences/SystemConfiguration/preferences.plist";
constexpr const char* kSystemVersion = "System/Library/CoreServices/SystemVersion.plist";

TEST(MachineFacts, VolumeTable)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the rows' lambdas must capture nothing; they can still use
        // the path constants, which have namespace scope.
        void (*build)(const TempTree& volume);
        ReportMachine expected;
    };
    const Case cases[] = {
        {"a Mac volume with its computer name (binary lists)",
         [](const TempTree& t) {
             // The key path leads through two nested dictionaries to the name. The angle brackets
             // must arrive unchanged in the result.
             writeNestedPlistText(t, std::string("Vol/") + kPreferences, {"System", "System", "ComputerName"},
                                  "Studio <Mac> 3", PlistFormat::binary);
             writePlist(t, std::string("Vol/") + kSystemVersion,
                        {{"ProductName", std::string("macOS")}, {"ProductVersion", std::string("15.1")}},
                        PlistFormat::binary);
         },
         {.name = "Studio <Mac> 3", .system = "macOS 15.1", .architecture = ""}},
        {"a Mac volume without a computer name: the folder's name",
         [](const TempTree& t) {
             // The preferences file exists but has no ComputerName at the expected place, so the
             // name falls back to the folder's, "Vol". The version list lacks ProductVersion, and
             // the system is then "macOS" without a trailing blank.
             writeNestedPlistText(t, std::string("Vol/") + kPreferences, {"System", "Network", "HostNames"}, "x",
                                  PlistFormat::xml);
             writePlist(t, std::string("Vol/") + kSystemVersion, {{"ProductName", std::string("macOS")}});
         },
         {.name = "Vol", .system = "macOS", .architecture = ""}},
        {"a computer name that is no text",
         [](const TempTree& t) {
             // System is a number where a dictionary is expected; the lookup has to give up there
             // and use the folder's name.
             writePlist(t, std::string("Vol/") + kPreferences, {{"System", std::int64_t(5)}});
         },
         {.name = "Vol", .system = "", .architecture = ""}},
        {"os-release with quotes and escapes",
         [](const TempTree& t) {
             // The file's second line reads NAME="Debian \"GNU\"/Linux". Outer quotes go, escaped
             // ones stay, and VERSION_ID loses its single quotes. The result joins NAME and
             // VERSION_ID with a blank; PRETTY_NAME is present but not used.
             t.file("Vol/etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian "
                                          "\\\"GNU\\\"/Linux\"\nVERSION_ID='12'\nID=debian\n");
         },
         {.name = "Vol", .system = "Debian \"GNU\"/Linux 12", .architecture = ""}},
        {"os-release in /usr/lib, without a version",
         [](const TempTree& t) { t.file("Vol/usr/lib/os-release", "NAME=Arch\n"); },
         {.name = "Vol", .system = "Arch", .architecture = ""}},
        {"SystemVersion.plist wins over os-release",
         [](const TempTree& t) {
             // Both sources are complete here, so only their precedence decides between "Other 1"
             // and "Mac OS X 10.15.7".
             t.file("Vol/etc/os-release", "NAME=Other\nVERSION_ID=1\n");
             writePlist(t, std::string("Vol/") + kSystemVersion,
                        {{"ProductName", std::string("Mac OS X")}, {"ProductVersion", std::string("10.15.7")}});
         },
         {.name = "Vol", .system = "Mac OS X 10.15.7", .architecture = ""}},
        {"a damaged property list",
         [](const TempTree& t) { t.file(std::string("Vol/") + kSystemVersion, "bplist00\x01\x02"); },
         {.name = "Vol", .system = "", .architecture = ""}},
        {"nothing at all", [](const TempTree& t) { t.dir("Vol"); }, {.name = "Vol", .system = "", .architecture = ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets its own tree, because a file left from an earlier row could supply a name
        // or system the next row expects to be absent.
        TempTree tree;
        c.build(tree);
        // The architecture is empty in each row: a volume's files are not taken as evidence of a
        // processor.
        EXPECT_EQ(MachineFacts::volume(tree.path("Vol")), c.expected);
    }
}

TEST(MachineFacts, ArchitectureNamesTable)
{
    // Two spellings of the same processor map to one name, and a name without a mapping, such as
    // riscv64, passes through unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"aarch64", "arm64"}, {"arm64", "arm64"}, {"x86_64", "x86_64"}, {"amd64", "x86_64"}, {"riscv64", "riscv64"}};
    for (const auto& [uname, expected] : cases) {
        EXPECT_EQ(MachineFacts::architectureName(uname), expected) << uname;
    }
}

TEST(MachineFacts, TheRunningMachineHasANameAndAnArchitecture)
{
    // The values depend on the machine that runs the test, so only their presence can be checked.
    const ReportMachine machine = MachineFacts::running();
    EXPECT_FALSE(machine.name.empty());
    EXPECT_FALSE(machine.architecture.empty());
}

} // namespace
