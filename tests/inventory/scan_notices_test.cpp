/*
 * Checks what a scan says about places it has no right to read: closed folders give notices in
 * report.warnings, capped in number, while unreadable files inside a bundle just leave its record
 * unclear. Each test builds a tree, removes the access rights from parts of it and hands the roots
 * and a check to expectNotices, which scans as an unprivileged user.
 */
#include <cstdio>

#include <sys/stat.h>

#include "tests/inventory/scan_fixture.h"
#include "tests/support/unprivileged.h"

namespace {

using namespace scan_fixture;

// Runs the scan as an unprivileged user (CI runs as root, which reads everything) and checks its notices.
void expectNotices(const TempTree& tree, const std::vector<std::string>& roots,
                   const std::function<bool(const ScanReport&)>& check)
{
    openForOthers(tree.path());
    std::string failure;
    EXPECT_TRUE(runUnprivileged(
        [&] {
            const auto report = Scanner::scan(roots);
            if (check(report)) {
                return true;
            }
            // The check returns just true or false, so the notices are printed to show what
            // differed.
            for (const auto& w : report.warnings) {
                std::fprintf(stderr, "notice: %s\n", w.c_str());
            }
            return false;
        },
        failure))
        << failure;
}

TEST(ScanNotices, UnreadablePlacesCappedWithOverflowNotice)
{
    TempTree tree;
    for (int i = 0; i < 300; ++i) {
        char name[32];
        // Three digits make name order equal number order, so the notice at index 249 is the one
        // for locked249.
        std::snprintf(name, sizeof name, "Root/locked%03d", i);
        ::chmod(tree.dir(name).c_str(), 0);
    }
    tree.file("Root/Readable.dylib", kPowerPC);
    // The root is passed twice, yet a path counts once: 300 folders less 250 listed leaves 50,
    // where counting both visits would leave 350.
    expectNotices(tree, {tree.path("Root"), tree.path("Root")}, [&](const ScanReport& report) {
        return report.warnings.size() == 251 &&
               report.warnings[0] ==
                   tree.path("Root/locked000") + ": Zugriff verweigert. Die Berechtigung zum Lesen fehlt." &&
               report.warnings[249] ==
                   tree.path("Root/locked249") + ": Zugriff verweigert. Die Berechtigung zum Lesen fehlt." &&
               report.warnings[250] ==
                   "Weitere 50 nicht zugängliche Pfade. Die Suche ist in diesen Bereichen unvollständig." &&
               report.apps.size() == 1;
    });
}

TEST(ScanNotices, OneNoticePerPathAndUnreadableRoots)
{
    TempTree tree;
    ::chmod(tree.dir("Root/Shared/locked").c_str(), 0);
    tree.file("Root/Plug.component/Contents/MacOS/Plug", kPowerPC);
    ::chmod(tree.dir("Root/Plug.component/Contents/Private").c_str(), 0);
    ::chmod(tree.dir("Closed").c_str(), 0);
    // Root/Shared/locked is met from two roots but reported once. Closed is itself a root and gets
    // the other wording, and Missing, which does not exist, gets no notice.
    expectNotices(tree, {tree.path("Root"), tree.path("Root/Shared"), tree.path("Closed"), tree.path("Missing")},
                  [&](const ScanReport& report) {
                      const std::string denied = ": Zugriff verweigert. Die Berechtigung zum Lesen fehlt.";
                      return report.warnings ==
                                 std::vector<std::string>{
                                     tree.path("Root/Plug.component/Contents/Private") + denied,
                                     tree.path("Root/Shared/locked") + denied,
                                     "Nicht lesbar: " + tree.path("Closed"),
                                 } &&
                             report.apps.size() == 1 && report.apps[0].status == ArchitectureStatus::unclear;
                  });
}

TEST(ScanNotices, UnreadableFilesAreNeutralNotNotices)
{
    TempTree tree;
    writePlist(tree, "Root/Locked.app/Contents/Info.plist",
               {{"CFBundleExecutable", std::string("Main")}, {"CFBundleName", std::string("Hidden Name")}});
    tree.file("Root/Locked.app/Contents/MacOS/Main", std::string("\xcf\xfa\xed\xfe\x07\x00\x00\x01", 8));
    ::chmod(tree.path("Root/Locked.app/Contents/Info.plist").c_str(), 0);
    ::chmod(tree.path("Root/Locked.app/Contents/MacOS/Main").c_str(), 0);
    expectNotices(tree, {tree.path("Root")}, [&](const ScanReport& report) {
        // The name comes from the folder; Hidden Name would mean the property list had been read
        // after all.
        return report.warnings.empty() && report.apps.size() == 1 && report.apps[0].name == "Locked" &&
               report.apps[0].status == ArchitectureStatus::unclear && report.apps[0].architectures == "Nicht erkannt";
    });
}

} // namespace
