/*
 * Gives the scanner trees that could make it hang, crash, run out of descriptors or lose records:
 * pipes, sockets, devices and link loops in place of bundle files, damaged property lists and
 * manifests, odd file names, a very full folder and a very deep one. Each test builds its tree,
 * runs Scanner::scan and compares the records with what the tree should give. DeepChain works
 * relative to open folders, as its paths grow too long to be passed to the system whole.
 */
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>

#include "inventory/directory_walker.h"
#include "tests/inventory/scan_fixture.h"

namespace {

using namespace scan_fixture;

// Opening a pipe for plain reading waits for a writer and none ever comes, so a scan that opened
// one that way would hang the test.
void fifo(const std::string& path)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
}

// bind creates the socket file at path. The descriptor goes into keep, and the caller closes it.
void socketAt(const std::string& path, std::vector<int>& keep)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    keep.push_back(fd);
}

TEST(ScanRobustness, OddFilesWhereBundleFilesAreExpected)
{
    TempTree tree;
    std::vector<int> sockets;
    writePlist(tree, "Root/FifoExec.app/Contents/Info.plist", {{"CFBundleExecutable", std::string("Main")}});
    fifo(tree.path("Root/FifoExec.app/Contents/MacOS/Main"));
    fifo(tree.path("Root/FifoPlist.app/Contents/Info.plist"));
    fifo(tree.path("Root/FifoBoth.app/Info.plist"));
    writePlist(tree, "Root/Device.app/Contents/Info.plist", {{"CFBundleExecutable", std::string("Main")}});
    // /dev/zero never reaches an end, so reading it like a normal file to its end would not
    // finish.
    tree.symlink("Root/Device.app/Contents/MacOS/Main", "/dev/zero");
    socketAt(tree.path("Root/Socket.vst3/Contents/MacOS/s"), sockets);
    fifo(tree.path("Root/Ext/manifest.json"));
    fifo(tree.path("Root/Pipe.dylib"));
    tree.file("Root/Ext/inside.dylib", kPowerPC);
    // a and b point at each other and cannot be resolved; up leads back to an ancestor, so
    // following it blindly would repeat the tree without end.
    tree.symlink("Root/loop/a", tree.path("Root/loop/b"));
    tree.symlink("Root/loop/b", tree.path("Root/loop/a"));
    tree.symlink("Root/loop/up", tree.path("Root"));
    tree.symlink("Root/Looping.app", tree.path("Root/Looping.app"));

    // Pipe.dylib is neither a folder nor a regular file, so the walk passes it over.
    const auto report = Scanner::scan({tree.path("Root"), tree.path("Root/loop/up"), tree.path("Root/Looping.app")});
    // Passing the links as roots too must add nothing: no record for Looping.app and no second set
    // through loop/up. Ext holds a pipe as its manifest, and the library inside it is still found.
    EXPECT_EQ(summaries(report, tree),
              (std::vector<std::string>{
                  "Device | – | Unklar | Nicht erkannt |  |  | Programm | Root/Device.app",
                  "FifoBoth | – | Unklar | Nicht erkannt |  |  | Programm | Root/FifoBoth.app",
                  "FifoExec | – | Unklar | Nicht erkannt |  |  | Programm | Root/FifoExec.app",
                  "FifoPlist | – | Unklar | Nicht erkannt |  |  | Programm | Root/FifoPlist.app",
                  "inside | – | Andere Architektur | 0x00000012 |  |  | Native Bibliothek | "
                  "Root/Ext/inside.dylib",
                  "Socket | – | Unklar | Nicht erkannt |  |  | VST3 | Root/Socket.vst3",
              }));
    for (const int fd : sockets) {
        ::close(fd);
    }
}

TEST(ScanRobustness, MalformedPropertyListsAndManifests)
{
    TempTree tree;
    tree.file("Root/Empty.app/Contents/Info.plist", "");
    tree.file("Root/Truncated.app/Contents/Info.plist", "bplist00\xd1\x01\x02\x5f\x10");
    tree.file("Root/CutXml.app/Contents/Info.plist",
              "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleName</key><string>Cut");
    tree.file("Root/Array.app/Contents/Info.plist", "<plist><array><string>x</string></array></plist>");
    // Well-formed, but with wrong types: the numeric name gives way to the folder name Numbers,
    // the numeric short version to CFBundleVersion 7, and the identifier stays empty.
    writePlist(tree, "Root/Numbers.app/Contents/Info.plist",
               {{"CFBundleName", std::int64_t(123)},
                {"CFBundleShortVersionString", std::int64_t(5)},
                {"CFBundleVersion", std::string("7")},
                {"CFBundleIdentifier", true}},
               PlistFormat::binary);
    // About a million open brackets, which would exhaust the stack of a parser that recurses
    // without a limit.
    tree.file("Root/Ext1/manifest.json", std::string(1 << 20, '['));
    tree.file("Root/Ext2/manifest.json", R"({"manifest_version": 3, "name": 5, "version": "1.0)");
    std::string big = R"({"manifest_version": 3, "name": "Big", "pad": ")" + std::string(1 << 20, 'x') + "\"}";
    // Well-formed JSON, but padded by a mebibyte; like the other three manifests it is expected to
    // give no record.
    tree.file("Root/Ext3/manifest.json", big);
    tree.file("Root/Ext4/manifest.json", "{\"manifest_version\": 3, \"name\": \"\xff\xfe\"}");
    tree.file("Root/Good.crx", "");

    const auto report = Scanner::scan({tree.path("Root")});
    EXPECT_EQ(summaries(report, tree),
              (std::vector<std::string>{
                  "Array | – | Unklar | Nicht erkannt |  |  | Programm | Root/Array.app",
                  "CutXml | – | Unklar | Nicht erkannt |  |  | Programm | Root/CutXml.app",
                  "Empty | – | Unklar | Nicht erkannt |  |  | Programm | Root/Empty.app",
                  "Good | – | Browser: manuell prüfen | Nicht erkannt |  |  | Browser-Erweiterung | Root/Good.crx",
                  "Numbers | 7 | Unklar | Nicht erkannt |  |  | Programm | Root/Numbers.app",
                  "Truncated | – | Unklar | Nicht erkannt |  |  | Programm | Root/Truncated.app",
              }));
}

TEST(ScanRobustness, OddNamesAreRecordedWithTheirBytes)
{
    TempTree tree;
    const std::vector<std::string> names = {"\xff\xfe broken.app", "Line\nBreak.app", "Quote\",Comma.app",
                                            "Tab\tand ;semicolon.dylib"};
    for (const auto& name : names) {
        // The .app entries are plain files here, not folders, and are still recorded from their
        // program bytes.
        tree.file("Root/" + name, kPowerPC);
    }
    const auto report = Scanner::scan({tree.path("Root")});
    ASSERT_EQ(report.apps.size(), names.size());
    std::vector<std::string> paths;
    for (const auto& app : report.apps) {
        paths.push_back(app.path.substr(tree.path("Root/").size()));
        EXPECT_EQ(app.status, ArchitectureStatus::otherArchitecture) << app.path;
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> expected = names;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(paths, expected);
}

TEST(ScanRobustness, HundredThousandFilesInOneFolder)
{
    TempTree tree;
    const std::string folder = tree.dir("Root/Many");
    for (int i = 0; i < 100'000; ++i) {
        const int fd = ::open((folder + "/f" + std::to_string(i)).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    tree.file("Root/Many/zz.dylib", kPowerPC);
    ScanControl control;
    std::int64_t visited = 0;
    const auto report = Scanner::scan({tree.path("Root")}, ScanPolicy::standard, control,
                                      [&](const ScanProgress& s) { visited = s.visitedItems; });
    ASSERT_EQ(report.apps.size(), 1u);
    // visited holds the value of the last snapshot. Many, its 100,000 empty files and zz.dylib
    // make 100,002; Root itself is not counted.
    EXPECT_EQ(visited, 100'002);
}

rlim_t openDescriptors()
{
    rlim_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

// Builds and removes a chain of folders deeper than any path the system accepts, relative to open folders.
class DeepChain {
public:
    // Just one folder of the chain is held open between steps, and names are relative to it, so
    // the limit on path length does not apply.
    DeepChain(const std::string& base, int depth) : m_base(base), m_depth(depth)
    {
        int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < depth; ++i) {
            ::mkdirat(fd, "d", 0755);
            // i is the depth of the open folder below base: for depth 5000, libraries lie at
            // levels 10 and 4999 and the folder at level 5000 stays empty.
            if (i == 10 || i == depth - 1) {
                writeLibrary(fd, "Shallow.dylib");
            }
            if (i == 10) {
                // Listed after "d": reached only when the walk comes back up from the bottom of the chain.
                ::mkdirat(fd, "z", 0755);
                const int late = ::openat(fd, "z", O_RDONLY | O_DIRECTORY);
                writeLibrary(late, "Late.dylib");
                ::close(late);
            }
            const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
            ::close(fd);
            fd = next;
        }
        ::close(fd);
    }
    ~DeepChain() { remove(m_base, m_depth); }
    DeepChain(const DeepChain&) = delete; // owns the chain on disk
    DeepChain& operator=(const DeepChain&) = delete;

private:
    static void writeLibrary(int folder, const char* name)
    {
        const int file = ::openat(folder, name, O_CREAT | O_WRONLY, 0644);
        const ssize_t written = ::write(file, kPowerPC.data(), kPowerPC.size());
        EXPECT_EQ(written, ssize_t(kPowerPC.size()));
        ::close(file);
    }

    static void remove(const std::string& base, int depth)
    {
        // fds[i] is the folder i levels below base, and it stays open until its turn to be
        // deleted.
        std::vector<int> fds{::open(base.c_str(), O_RDONLY | O_DIRECTORY)};
        for (int i = 0; i < depth; ++i) {
            fds.push_back(::openat(fds.back(), "d", O_RDONLY | O_DIRECTORY));
        }
        // From the bottom up, because a folder can be removed just when it is empty. The same
        // names are tried at each level and failures ignored: z from level 10 goes at i = 11, one
        // step before level 10 itself.
        for (int i = depth; i >= 1; --i) {
            ::unlinkat(fds[i - 1], "z/Late.dylib", 0);
            ::unlinkat(fds[i - 1], "z", AT_REMOVEDIR);
            ::unlinkat(fds[i - 1], "d/Shallow.dylib", 0);
            ::unlinkat(fds[i], "Shallow.dylib", 0);
            ::close(fds[i]);
            ::unlinkat(fds[i - 1], "d", AT_REMOVEDIR);
        }
        ::unlinkat(fds[0], "Shallow.dylib", 0);
        ::close(fds[0]);
    }
    std::string m_base;
    int m_depth;
};

TEST(ScanRobustness, FiveThousandFoldersDeep)
{
    TempTree tree;
    const DeepChain chain(tree.dir("Root"), 5000);
    // The walk holds a bounded number of descriptors, whatever the depth: with room for little more than
    // that bound, it still reaches the bottom of the chain and comes back up to the folder listed after it.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    // Just the soft limit goes down; with the hard limit kept, the old value can be set again
    // afterwards. That must happen before chain is destroyed, as remove opens a descriptor per
    // level.
    const rlimit lowered{openDescriptors() + DirectoryWalker::kMaxOpenFolders + 16, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const auto report = Scanner::scan({tree.path("Root")});
    ::setrlimit(RLIMIT_NOFILE, &limit);
    EXPECT_TRUE(report.warnings.empty()) << report.warnings[0];
    EXPECT_FALSE(report.cancelled);
    ASSERT_EQ(report.apps.size(), 3u);
    EXPECT_EQ(report.apps[0].name, "Late");
    EXPECT_EQ(report.apps[1].name, "Shallow");
    EXPECT_EQ(report.apps[2].name, "Shallow");
    // The two records share a name, so their order is not relied on.
    std::vector<std::size_t> lengths{report.apps[1].path.size(), report.apps[2].path.size()};
    std::sort(lengths.begin(), lengths.end());
    // The deeper library lies 4999 levels down, and each level adds two bytes: 9,998 before base
    // and file name.
    EXPECT_GT(lengths[1], std::size_t(PATH_MAX));
}

} // namespace
