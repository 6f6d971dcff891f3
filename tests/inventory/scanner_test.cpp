/*
 * Builds small folder trees from fixture programs and property lists, runs Scanner::scan on them
 * and compares the outcome with literal values. Usually the report is flattened by summaries() to
 * one text row per entry, and the rows are compared in order, so a change in sorting also breaks
 * tests about other matters. The tests about counting instead keep the numbers handed to the
 * progress callback, and one test compares the disk before and after scanning. The fixture
 * provides the tree, the programs for the different architectures and a helper that writes a whole
 * bundle.
 */
#include "tests/inventory/scan_fixture.h"

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

namespace {

using namespace scan_fixture;

class ScannerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without the Mach-O fixtures the skip returns from here, so programs() is not called and
        // the test body does not run.
        if (!MachOFixtures::instance().skipReason().empty()) {
            GTEST_SKIP() << MachOFixtures::instance().skipReason();
        }
        p = programs();
    }

    // An application-style bundle with its executable under Contents/MacOS.
    void bundle(const std::string& folder, const std::string& program, std::map<std::string, PlistValue> keys = {},
                PlistFormat format = PlistFormat::xml)
    {
        // emplace leaves an existing key alone, so a caller may name another executable, but the
        // program is still copied to Contents/MacOS/Main. The map is taken by value, so the added
        // key stays local.
        keys.emplace("CFBundleExecutable", std::string("Main"));
        writePlist(tree, folder + "/Contents/Info.plist", keys, format);
        tree.copy(folder + "/Contents/MacOS/Main", program);
    }

    TempTree tree;
    Programs p;
};

TEST_F(ScannerTest, EveryStatusAndKindFromOneTree)
{
    bundle("Apps/Universal.app", p.universal,
           {{"CFBundleName", std::string("Universal")},
            {"CFBundleShortVersionString", std::string("2.1")},
            {"CFBundleIdentifier", std::string("com.example.universal")}});
    // The main program is universal, yet the nested login item is Intel only, and that one
    // component turns the status into "Intel-Komponenten". The arm64 framework and the text file
    // must not be listed.
    bundle("Apps/Mixed.app", p.universal, {{"CFBundleDisplayName", std::string("Mixed")}}, PlistFormat::binary);
    tree.copy("Apps/Mixed.app/Contents/Library/LoginItems/Agent.app/Contents/MacOS/Agent", p.intel);
    tree.copy("Apps/Mixed.app/Contents/Frameworks/Native.framework/Native", p.arm64);
    tree.file("Apps/Mixed.app/Contents/Resources/readme.txt", "text");
    // With no short version string the row shows CFBundleVersion. The Intel main program decides
    // the status, and its arm64 helper changes nothing.
    bundle("Apps/Old.app", p.intel, {{"CFBundleVersion", std::string("1.0 (12)")}});
    tree.copy("Apps/Old.app/Contents/Helpers/armhelper", p.arm64);
    // A version that is present but empty stays empty in the row, unlike a missing one, which
    // shows as "–".
    bundle("Apps/Silicon.app", p.arm64, {{"CFBundleShortVersionString", std::string("")}});
    // The main program's foreign architecture outranks the Intel file below it: the status is
    // "Andere Architektur", though Contents/Resources/old is still listed as a component.
    bundle("Plug-Ins/Arm32.component", p.armv7);
    tree.copy("Plug-Ins/Arm32.component/Contents/Resources/old", p.intel);
    // No executable is named here, so the architecture stays unrecognised and the status rests on
    // the i386 object alone.
    writePlist(tree, "Plug-Ins/NoExec.vst3/Contents/Info.plist", {{"CFBundleName", std::string("NoExec")}});
    tree.copy("Plug-Ins/NoExec.vst3/Contents/x86/legacy.so", p.i386Object);
    // A flat bundle, with property list and program directly in its folder instead of under
    // Contents.
    writePlist(tree, "Plug-Ins/Direct.bundle/Info.plist", {{"CFBundleExecutable", std::string("Direct")}},
               PlistFormat::binary);
    tree.copy("Plug-Ins/Direct.bundle/Direct", p.intel);
    // A bundle with neither property list nor code yields no row. The next one has code but no
    // property list, so it is listed, as "Unklar".
    tree.file("Plug-Ins/Empty.bundle/Contents/Resources/data.txt", "no code");
    tree.copy("Plug-Ins/Code.bundle/Contents/Resources/tool", p.universal);
    // ppc.bin lies outside the scanned roots, so it cannot add a row of its own. The architecture
    // is expected as a hexadecimal number instead of a name.
    bundle("Extensions/PPC.kext", kPowerPC.empty() ? "" : tree.file("ppc.bin", kPowerPC));
    tree.copy("Libraries/libfoo.1.dylib", p.arm64);
    // A "__MSG_" placeholder is no usable name, so the folder name stands in, cut at its last dot:
    // "4.10.2_0" becomes "4.10". The same cut turns libfoo.1.dylib into "libfoo.1".
    tree.file("Browser/Default/Extensions/abc/4.10.2_0/manifest.json",
              R"({"manifest_version": 3, "name": "__MSG_appName__", "version": "4.10.2"})");
    tree.file("Browser/Default/Extensions/abc/4.10.2_0/js/background.js", "chrome.runtime");
    // The name is expected without its surrounding spaces. The version is a number, not a string,
    // and so counts as missing.
    tree.file("Browser/Default/Extensions/def/1.0_0/manifest.json",
              R"({"manifest_version": 2, "name": " Blocker ", "version": 3})");
    tree.file("Browser/legacy.crx", "Cr24");

    const auto report = Scanner::scan({tree.path("Apps"), tree.path("Plug-Ins"), tree.path("Extensions"),
                                       tree.path("Libraries"), tree.path("Browser")});
    // Columns are name, version, status, architectures, Intel components, bundle identifier, kind
    // and path within the tree. Entries from all five roots are merged into one list sorted by
    // name, not grouped by root.
    const std::vector<std::string> expected = {
        "4.10 | 4.10.2 | Browser: manuell prüfen | Nicht erkannt |  |  | Browser-Erweiterung | "
        "Browser/Default/Extensions/abc/4.10.2_0",
        "Arm32 | – | Andere Architektur | arm | Contents/Resources/old |  | Audio Unit | Plug-Ins/Arm32.component",
        "Blocker | – | Browser: manuell prüfen | Nicht erkannt |  |  | Browser-Erweiterung | "
        "Browser/Default/Extensions/def/1.0_0",
        "Code | – | Unklar | Nicht erkannt |  |  | Plugin / Bundle | Plug-Ins/Code.bundle",
        "Direct | – | Nur Intel | x86_64 |  |  | Plugin / Bundle | Plug-Ins/Direct.bundle",
        "legacy | – | Browser: manuell prüfen | Nicht erkannt |  |  | Browser-Erweiterung | Browser/legacy.crx",
        "libfoo.1 | – | Apple Silicon | arm64 |  |  | Native Bibliothek | Libraries/libfoo.1.dylib",
        "Mixed | – | Intel-Komponenten | x86_64, arm64 | Contents/Library/LoginItems/Agent.app/Contents/MacOS/Agent |  "
        "| "
        "Programm | Apps/Mixed.app",
        "NoExec | – | Intel-Komponenten | Nicht erkannt | Contents/x86/legacy.so |  | VST3 | Plug-Ins/NoExec.vst3",
        "Old | 1.0 (12) | Nur Intel | x86_64 |  |  | Programm | Apps/Old.app",
        "PPC | – | Andere Architektur | 0x00000012 |  |  | Kernel-Erweiterung | Extensions/PPC.kext",
        "Silicon |  | Apple Silicon | arm64 |  |  | Programm | Apps/Silicon.app",
        "Universal | 2.1 | Universal | x86_64, arm64 |  | com.example.universal | Programm | Apps/Universal.app",
    };
    EXPECT_EQ(summaries(report, tree), expected);
    EXPECT_TRUE(report.warnings.empty());
    EXPECT_FALSE(report.cancelled);
}

TEST_F(ScannerTest, EntriesReachedTwiceAreRecordedOnce)
{
    bundle("Apps/Foo.app", p.universal);
    tree.symlink("Links/Foo.app", tree.path("Apps/Foo.app"));
    tree.symlink("Links/AppsLink", tree.path("Apps"));
    // The same bundle is offered through its folder, that folder with a trailing slash, a link to
    // the bundle, a link to the folder, and a folder holding both links. One row must remain, with
    // the path under Apps.
    const auto report = Scanner::scan({tree.path("Apps"), tree.path("Apps/"), tree.path("Links/Foo.app"),
                                       tree.path("Links/AppsLink"), tree.path("Links")});
    EXPECT_EQ(summaries(report, tree),
              std::vector<std::string>{"Foo | – | Universal | x86_64, arm64 |  |  | Programm | Apps/Foo.app"});
}

TEST_F(ScannerTest, SymbolicLinksAreCountedButNeverInspectedUnlessSkipped)
{
    bundle("Apps/Real.app", p.arm64);
    tree.symlink("Walk/Alias.app", tree.path("Apps/Real.app"));
    tree.file("Walk/plain.txt", "x");
    ScanControl control;
    std::int64_t visited = 0;
    // Each call overwrites the count, so after a scan it holds the last reported value.
    const auto observe = [&](const ScanProgress& s) { visited = s.visitedItems; };
    auto report = Scanner::scan({tree.path("Walk")}, ScanPolicy::standard, control, observe);
    EXPECT_TRUE(report.apps.empty());
    // Alias.app and plain.txt; the root itself is not counted. With links skipped below, only
    // plain.txt is left.
    EXPECT_EQ(visited, 2);

    ScanPolicy skipping = ScanPolicy::standard;
    skipping.skipSymbolicLinks = true;
    report = Scanner::scan({tree.path("Walk")}, skipping, control, observe);
    EXPECT_TRUE(report.apps.empty());
    EXPECT_EQ(visited, 1);
}

TEST_F(ScannerTest, HiddenItemsFollowThePolicy)
{
    bundle("Root/.Hidden.app", p.arm64);
    bundle("Root/Visible.app", p.arm64);
    // A hidden Intel file inside a visible bundle shows that the policy also governs the component
    // search: including hidden items changes this bundle's status, besides adding .Hidden.app.
    tree.copy("Root/Visible.app/Contents/.cache/old", p.intel);
    auto report = Scanner::scan({tree.path("Root")});
    EXPECT_EQ(summaries(report, tree),
              std::vector<std::string>{"Visible | – | Apple Silicon | arm64 |  |  | Programm | Root/Visible.app"});

    ScanPolicy hidden = ScanPolicy::standard;
    hidden.includeHidden = true;
    report = Scanner::scan({tree.path("Root")}, hidden);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(summaries(report, tree),
              (std::vector<std::string>{
                  ".Hidden | – | Apple Silicon | arm64 |  |  | Programm | Root/.Hidden.app",
                  "Visible | – | Intel-Komponenten | arm64 | Contents/.cache/old |  | Programm | Root/Visible.app"}));
}

TEST_F(ScannerTest, RootThatIsAnEntryIsInspectedNotWalked)
{
    bundle("Added/Foo.app", p.universal);
    tree.copy("Added/Foo.app/Contents/PlugIns/Inner.appex/Contents/MacOS/Inner", p.intel);
    ScanControl control;
    ScanProgress last;
    // The missing second root must cause neither an entry nor a warning.
    const auto report = Scanner::scan({tree.path("Added/Foo.app"), tree.path("does-not-exist")}, ScanPolicy::standard,
                                      control, [&](const ScanProgress& s) { last = s; });
    // Stops the test here on a wrong count, because the next check indexes the first entry.
    ASSERT_EQ(report.apps.size(), 1u);
    EXPECT_EQ(report.apps[0].components, std::vector<std::string>{"Contents/PlugIns/Inner.appex/Contents/MacOS/Inner"});
    EXPECT_EQ(last.visitedItems, 0);
    EXPECT_EQ(last.checkedFiles, 2); // Info.plist and Inner; the main executable is not a component
    EXPECT_EQ(last.completedApps, 1);
    EXPECT_TRUE(report.warnings.empty());
}

TEST_F(ScannerTest, WalkCountsNothingInsideEntries)
{
    bundle("Root/Foo.app", p.arm64);
    bundle("Root/Bar.component", p.arm64);
    tree.file("Root/Sub/notes.txt", "x");
    std::int64_t visited = 0;
    ScanControl control;
    const auto report = Scanner::scan({tree.path("Root")}, ScanPolicy::standard, control,
                                      [&](const ScanProgress& s) { visited = s.visitedItems; });
    // Each bundle counts as one item. Were the four items inside each counted too, the total would
    // be 12 instead of 4.
    EXPECT_EQ(report.apps.size(), 2u);
    EXPECT_EQ(visited, 4); // Bar.component, Foo.app, Sub, Sub/notes.txt
}

TEST_F(ScannerTest, RecordsComeInFileBrowserOrder)
{
    // Numbers compare by value and case is ignored, hence "app 1", "App 2", "app 10". Plain byte
    // order would put "App 2" and "Zebra" first.
    for (const char* name : {"app 10", "App 2", "app 1", "Zebra", "äpfel"}) {
        bundle(std::string("Root/") + name + ".app", p.arm64);
    }
    const auto report = Scanner::scan({tree.path("Root")});
    std::vector<std::string> names;
    for (const auto& app : report.apps) {
        names.push_back(app.name);
    }
    // Accents are secondary: "äpfel" sorts by "apfel", before "app".
    EXPECT_EQ(names, (std::vector<std::string>{"äpfel", "app 1", "App 2", "app 10", "Zebra"}));
}

TEST_F(ScannerTest, ScanChangesNothingOnDisk)
{
    bundle("Root/Foo.app", p.universal);
    tree.copy("Root/Foo.app/Contents/Helpers/intel", p.intel);
    tree.file("Root/ext/manifest.json", R"({"manifest_version": 3})");
    writePlist(tree, "Root/Plain.bundle/Info.plist", {{"CFBundleName", std::string("Plain")}});
    ::chmod(tree.path("Root/Foo.app/Contents/Helpers/intel").c_str(), 0500);
    // Describes the whole tree, one row per item, with mode, times and a content hash. The change
    // time also reveals a write whose modification time was set back afterwards. Access time is
    // left out, since reading the files here could itself alter it.
    const auto state = [&] {
        std::vector<std::string> rows;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.path())) {
            struct stat info {};
            ::lstat(entry.path().c_str(), &info);
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content =
                entry.is_regular_file() ? std::string(std::istreambuf_iterator<char>(in), {}) : "";
            rows.push_back(entry.path().string() + " " + std::to_string(info.st_mode) + " " +
                           std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
                           std::to_string(info.st_ctim.tv_sec) + "." + std::to_string(info.st_ctim.tv_nsec) + " " +
                           std::to_string(std::hash<std::string>{}(content)));
        }
        // Directory iteration has no guaranteed order, so unsorted snapshots could differ without
        // any change on disk.
        std::sort(rows.begin(), rows.end());
        return rows;
    };
    // Taken after all setup, including the chmod, so that only the two scans lie between the
    // snapshots.
    const auto before = state();
    ScanPolicy whole = ScanPolicy::wholeMac;
    (void)Scanner::scan({tree.path("Root")});
    (void)Scanner::scan({tree.path("Root")}, whole);
    EXPECT_EQ(state(), before);
}

} // namespace
