// The walk never leaves its roots: not through links planted beforehand, and not through folders swapped
// for links while scans run, as root and as an unprivileged user.
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "inventory/file_descriptor.h"
#include "tests/inventory/scan_fixture.h"
#include "tests/support/unprivileged.h"

namespace {

using namespace scan_fixture;
using namespace std::chrono_literals;

class WalkContainment : public testing::Test {
protected:
    void SetUp() override
    {
        if (!MachOFixtures::instance().skipReason().empty()) {
            GTEST_SKIP() << MachOFixtures::instance().skipReason();
        }
    }
};

// An outside folder whose every readable part says "Escaped": an entry, a bundle's Contents and a program.
void writeOutside(const TempTree& tree)
{
    const Programs p = programs();
    writePlist(tree, "Outside/Escaped.app/Contents/Info.plist", {{"CFBundleName", std::string("Escaped")}});
    tree.copy("Outside/Escaped.app/Contents/MacOS/Escaped", p.intel);
    writePlist(tree, "Outside/Info.plist",
               {{"CFBundleName", std::string("Escaped")}, {"CFBundleExecutable", std::string("Real")}});
    tree.copy("Outside/MacOS/Real", p.intel);
    tree.copy("Outside/Escaped.dylib", p.intel);
}

void writeRoot(const TempTree& tree)
{
    const Programs p = programs();
    for (const char* bundle : {"Root/Plugins/Real.vst3", "Root/Plugins/Deep/Nested/Other.vst3"}) {
        writePlist(tree, std::string(bundle) + "/Contents/Info.plist",
                   {{"CFBundleName", std::string("Real")}, {"CFBundleExecutable", std::string("Real")}});
        tree.copy(std::string(bundle) + "/Contents/MacOS/Real", p.arm64);
        tree.copy(std::string(bundle) + "/Contents/Resources/helper", p.arm64);
    }
    tree.copy("Root/Plugins/Deep/Nested/Native.dylib", p.arm64);
}

// Nothing in the report comes from outside the root.
std::string escape(const ScanReport& report, const std::string& root)
{
    for (const auto& app : report.apps) {
        // Every program inside the root is arm64; every one outside it is Intel.
        if (!app.path.starts_with(root + "/") || app.name.find("Escaped") != std::string::npos ||
            app.architectures.find("x86_64") != std::string::npos) {
            return app.name + " at " + app.path + " (" + std::string(rawValue(app.status)) + ")";
        }
        for (const auto& component : app.components) {
            return "component " + component + " in " + app.path;
        }
    }
    return {};
}

TEST_F(WalkContainment, PlantedLinksAreNeverFollowed)
{
    TempTree tree;
    writeOutside(tree);
    writeRoot(tree);
    const std::string outside = tree.path("Outside");
    // Links in every place the scan opens something on its way: a folder of the walk, a bundle's Contents (on
    // the way to its property list and executable), a file in its component search, a manifest. The property
    // list's and the executable's own links are followed on purpose (see LastComponentLinks).
    tree.symlink("Root/Plugins/Linked", outside);
    tree.symlink("Root/Plugins/Linked.vst3", outside + "/Escaped.app");
    writePlist(tree, "Root/Plugins/Planted.vst3/Info.plist", {{"CFBundleExecutable", std::string("Main")}});
    tree.symlink("Root/Plugins/Planted.vst3/Contents", outside);
    tree.symlink("Root/Plugins/Planted.vst3/Resources/tool", outside + "/Escaped.dylib");
    tree.symlink("Root/Plugins/Extension/manifest.json", outside + "/manifest.json");
    tree.file("Outside/manifest.json", R"({"manifest_version": 3, "name": "Escaped"})");

    const auto report = Scanner::scan({tree.path("Root")});
    EXPECT_EQ(escape(report, tree.path("Root")), "");
    EXPECT_EQ(
        summaries(report, tree),
        (std::vector<std::string>{
            "Native | – | Apple Silicon | arm64 |  |  | Native Bibliothek | Root/Plugins/Deep/Nested/Native.dylib",
            "Planted | – | Unklar | Nicht erkannt |  |  | VST3 | Root/Plugins/Planted.vst3",
            "Real | – | Apple Silicon | arm64 |  |  | VST3 | Root/Plugins/Deep/Nested/Other.vst3",
            "Real | – | Apple Silicon | arm64 |  |  | VST3 | Root/Plugins/Real.vst3",
        }));
}

// The system starts the program a bundle's executable link points to and reads the property list a link
// points to, so the scan judges those; the folders on the way, the walk and the component search still follow
// no link, and what lies outside never becomes an entry of its own.
TEST_F(WalkContainment, LastComponentLinks)
{
    TempTree tree;
    writeOutside(tree);
    const Programs p = programs();
    const auto app = [&](const std::string& name, std::map<std::string, PlistValue> keys = {}) {
        keys.emplace("CFBundleExecutable", name);
        writePlist(tree, "Root/" + name + ".app/Contents/Info.plist", keys);
        return "Root/" + name + ".app/Contents/";
    };
    tree.copy(app("Isle") + "Resources/isle-real", p.intel);
    tree.symlink(app("Isle") + "MacOS/Isle", "../Resources/isle-real");
    tree.symlink(app("Away") + "MacOS/Away", tree.path("Outside/MacOS/Real"));
    tree.symlink(app("Folder") + "MacOS", tree.path("Outside/MacOS"));
    ::mkfifo(tree.path(app("Fifo") + "fifo").c_str(), 0644);
    tree.symlink(app("Fifo") + "MacOS/Fifo", "../fifo");
    tree.symlink(app("Device") + "MacOS/Device", "/dev/zero");
    writePlist(tree, "Root/Listed.app/Contents/Resources/Info.plist",
               {{"CFBundleName", std::string("Listed")}, {"CFBundleExecutable", std::string("Main")}});
    tree.symlink("Root/Listed.app/Contents/Info.plist", "Resources/Info.plist");
    tree.copy("Root/Listed.app/Contents/MacOS/Main", p.arm64);
    tree.symlink("Root/Bare.app/Info.plist", tree.path("Outside/Info.plist"));

    const auto report = Scanner::scan({tree.path("Root")});
    EXPECT_EQ(summaries(report, tree),
              (std::vector<std::string>{
                  "Away | – | Nur Intel | x86_64 |  |  | Programm | Root/Away.app",
                  "Device | – | Unklar | Nicht erkannt |  |  | Programm | Root/Device.app",
                  "Escaped | – | Unklar | Nicht erkannt |  |  | Programm | Root/Bare.app",
                  "Fifo | – | Unklar | Nicht erkannt |  |  | Programm | Root/Fifo.app",
                  "Folder | – | Unklar | Nicht erkannt |  |  | Programm | Root/Folder.app",
                  "Isle | – | Nur Intel | x86_64 | Contents/Resources/isle-real |  | Programm | Root/Isle.app",
                  "Listed | – | Apple Silicon | arm64 |  |  | Programm | Root/Listed.app",
              }));
}

// Swaps folders of the root for links to "/" and to the outside folder, and back, until destroyed. It swaps in
// a process of its own: a thread would be running, and allocating, when the unprivileged check forks, and a
// child forked while another thread holds the sanitizer's allocator lock waits for it forever.
class Swapper {
public:
    Swapper(const TempTree& tree, const std::vector<std::string>& targets)
    {
        std::vector<std::string> folders;
        for (const char* folder :
             {"Root/Plugins", "Root/Plugins/Deep/Nested", "Root/Plugins/Real.vst3", "Root/Plugins/Real.vst3/Contents",
              "Root/Plugins/Deep/Nested/Other.vst3/Contents/MacOS"}) {
            folders.push_back(tree.path(folder));
        }
        const pid_t parent = ::getpid();
        m_child = ::fork();
        if (m_child == 0) {
            ::signal(SIGTERM, [](int) { s_stop = 1; });
            // A test that dies first must not leave it swapping, holding the runner's output open.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent) {
                ::_exit(0);
            }
            swap(folders, targets);
            ::_exit(0);
        }
    }
    ~Swapper()
    {
        if (m_child > 0) {
            ::kill(m_child, SIGTERM);
            int status = 0;
            ::waitpid(m_child, &status, 0);
        }
    }
    Swapper(const Swapper&) = delete; // owns the swapping process
    Swapper& operator=(const Swapper&) = delete;

    bool running() const { return m_child > 0; }

private:
    // Each round puts its folder back before the next one begins, so stopping between rounds leaves the tree whole.
    static void swap(const std::vector<std::string>& folders, const std::vector<std::string>& targets)
    {
        std::mt19937 random(42);
        while (s_stop == 0) {
            const std::string& folder = folders[random() % folders.size()];
            const std::string& target = targets[random() % targets.size()];
            const std::string away = folder + ".away";
            if (::rename(folder.c_str(), away.c_str()) != 0) {
                continue;
            }
            // Another round may have left the name taken; then this round swaps nothing in.
            [[maybe_unused]] const int linked = ::symlink(target.c_str(), folder.c_str());
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 200));
            ::unlink(folder.c_str());
            ::rename(away.c_str(), folder.c_str());
        }
    }

    static inline volatile std::sig_atomic_t s_stop = 0;
    pid_t m_child = -1;
};

// Scans until `budget` is used up; each scan is cancelled after a few seconds, so one that wandered off into
// "/" still ends and is caught by its report.
std::string scanWhileSwapping(const std::string& root, std::chrono::seconds budget, int& scans)
{
    const auto end = std::chrono::steady_clock::now() + budget;
    for (scans = 0; std::chrono::steady_clock::now() < end; ++scans) {
        ScanControl control;
        std::atomic<bool> done{false};
        std::thread watchdog([&] {
            const auto limit = std::chrono::steady_clock::now() + 3s;
            while (!done && std::chrono::steady_clock::now() < limit) {
                std::this_thread::sleep_for(10ms);
            }
            control.cancel();
        });
        const auto report = Scanner::scan({root}, ScanPolicy::standard, control, {});
        done = true;
        watchdog.join();
        if (auto found = escape(report, root); !found.empty()) {
            return found;
        }
    }
    return {};
}

TEST_F(WalkContainment, FoldersSwappedForLinksDuringScans)
{
    TempTree tree;
    writeOutside(tree);
    writeRoot(tree);
    const std::string root = tree.path("Root");
    int scans = 0;
    {
        const Swapper swapper(tree, {"/", tree.path("Outside")});
        ASSERT_TRUE(swapper.running());
        EXPECT_EQ(scanWhileSwapping(root, 8s, scans), "");
    }
    EXPECT_GT(scans, 10);

    openForOthers(root);
    ::chmod(tree.path("Outside").c_str(), 0755);
    std::string failure;
    const Swapper swapper(tree, {"/", tree.path("Outside")});
    ASSERT_TRUE(swapper.running());
    EXPECT_TRUE(runUnprivileged(
        [&] {
            int unprivilegedScans = 0;
            const std::string found = scanWhileSwapping(root, 8s, unprivilegedScans);
            if (!found.empty()) {
                std::fprintf(stderr, "escaped: %s\n", found.c_str());
            }
            return found.empty() && unprivilegedScans > 10;
        },
        failure))
        << failure;
}

TEST(FileDescriptor, OpensBeneathTheFolderOnly)
{
    TempTree tree;
    tree.file("Folder/Sub/file", "x");
    tree.symlink("Folder/link", tree.path("Folder/Sub/file"));
    tree.symlink("Folder/linkedSub", tree.path("Folder/Sub"));
    ::mkfifo(tree.path("Folder/fifo").c_str(), 0644);
    int openError = 0;
    const FileDescriptor folder =
        FileDescriptor::openPath(tree.path("Folder").c_str(), FileDescriptor::Kind::folder, openError);
    ASSERT_TRUE(folder.valid());
    using enum FileDescriptor::LastLink;
    struct Case {
        const char* relative;
        FileDescriptor::Kind kind;
        int error;
        FileDescriptor::LastLink lastLink = refuse;
    };
    const Case cases[] = {
        {"Sub/file", FileDescriptor::Kind::file, 0},
        {"./Sub//file", FileDescriptor::Kind::file, 0},
        {"Sub", FileDescriptor::Kind::folder, 0},
        {"", FileDescriptor::Kind::folder, 0},
        {"fifo", FileDescriptor::Kind::file, 0}, // opens without waiting for a writer
        {"link", FileDescriptor::Kind::file, ELOOP},
        {"linkedSub/file", FileDescriptor::Kind::file, ENOTDIR},
        {"Sub/../Sub/file", FileDescriptor::Kind::file, ELOOP},
        {"..", FileDescriptor::Kind::folder, ELOOP},
        {"Sub/file", FileDescriptor::Kind::folder, ENOTDIR},
        {"missing", FileDescriptor::Kind::file, ENOENT},
        {"link", FileDescriptor::Kind::file, 0, follow},
        {"linkedSub/file", FileDescriptor::Kind::file, ENOTDIR, follow},
        {"linkedSub", FileDescriptor::Kind::folder, 0, follow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.relative);
        int error = -1;
        const FileDescriptor opened = FileDescriptor::openBeneath(folder.get(), c.relative, c.kind, error, c.lastLink);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(opened.valid(), c.error == 0);
    }
}

} // namespace
