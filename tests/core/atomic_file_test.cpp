/*
 * Exercises AtomicFile::write on a real file system: new files, replacements, symbolic links,
 * devices, FIFOs and targets it must refuse. Success is std::nullopt and failure is the text for
 * the user, so the tests compare the returned value directly. They then read back content,
 * permissions, file kind and the names left in the folder, because a write can get the content
 * right and still damage one of the others.
 */
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include "core/atomic_file.h"
#include "core/system_error_text.h"
#include "tests/support/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so that "\r\n" and null bytes survive. A file that cannot be opened yields an
// empty string; on a FIFO the call blocks until a writer has come and closed again.
std::string contentOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The names in `folder`: a failed or finished write leaves no temporary file behind.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory entries come in no fixed order, so they are sorted to be comparable with a literal
    // list.
    std::sort(names.begin(), names.end());
    return names;
}

// lstat describes the entry itself and does not follow a link. The mask drops the file type and
// keeps the permission bits with set-user-ID, set-group-ID and sticky.
mode_t modeOf(const std::string& path)
{
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

TEST(AtomicFile, WritesNewFileWithTheUsualMode)
{
    TempTree tree;
    const std::string target = tree.path("Kelvara.csv");
    // The umask decides a new file's mode and belongs to the whole process. It is fixed here so
    // that 0666 without 022 gives the expected 0644, and put back before any check runs.
    const mode_t mask = ::umask(022);
    // The explicit length carries the null byte along; a view made from the bare literal would end
    // after "a".
    const auto failure = AtomicFile::write(target, std::string_view("a\0b\r\n", 5));
    ::umask(mask);
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(contentOf(target), std::string("a\0b\r\n", 5));
    EXPECT_EQ(modeOf(target), 0644u);
    EXPECT_EQ(namesIn(tree.path()), std::vector<std::string>{"Kelvara.csv"});
}

TEST(AtomicFile, ReplacesAndKeepsPermissions)
{
    TempTree tree;
    // The old content is longer than the new, so overwriting without truncation would leave a
    // visible tail. Mode 0640 differs from the 0644 of the test above, which shows that it comes
    // from the old file.
    const std::string target = tree.file("Kelvara.csv", "old content that is longer");
    ::chmod(target.c_str(), 0640);
    EXPECT_EQ(AtomicFile::write(target, "new"), std::nullopt);
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(namesIn(tree.path()), std::vector<std::string>{"Kelvara.csv"});
}

TEST(AtomicFile, WritesThroughSymbolicLinksBesideTheFileTheyName)
{
    struct Case {
        std::string_view name;
        std::string link;   // relative to the tree
        std::string target; // what the link holds
        std::string file;   // where the content must land, relative to the tree
    };
    const Case cases[] = {
        {"absolute link into another folder", "Kelvara.csv", "", "shared/report.csv"},
        {"relative link", "Kelvara.csv", "shared/report.csv", "shared/report.csv"},
        {"link to a link", "Kelvara.csv", "hop.csv", "shared/report.csv"},
        {"link to a file not there yet", "Kelvara.csv", "shared/new.csv", "shared/new.csv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempTree tree;
        const std::string report = tree.file("shared/report.csv", "old content that is longer");
        ::chmod(report.c_str(), 0640);
        // Made in every case, used by only one, so that the expected names in the tree are the
        // same for all.
        tree.symlink("hop.csv", "shared/report.csv");
        // The absolute path is known only once the tree exists, so that case leaves `target` empty
        // and receives the path here.
        const std::string link = tree.symlink(c.link, c.target.empty() ? report : c.target);
        EXPECT_EQ(AtomicFile::write(link, "new"), std::nullopt);
        EXPECT_TRUE(fs::is_symlink(link)) << "the link the user chose must stay";
        EXPECT_EQ(contentOf(tree.path(c.file)), "new");
        EXPECT_EQ(modeOf(report), 0640u);
        EXPECT_EQ(namesIn(tree.path()), (std::vector<std::string>{"Kelvara.csv", "hop.csv", "shared"}));
        // Writing to new.csv leaves report.csv beside it, which makes two names; the other cases
        // replace report.csv and leave one.
        EXPECT_EQ(namesIn(tree.path("shared")).size(), c.file == "shared/new.csv" ? 2u : 1u);
    }
    TempTree tree;
    tree.symlink("a", "b");
    // "a" names "b" and "b" names "a", so following them never ends and the system's ELOOP is the
    // expected reason.
    const std::string loop = tree.symlink("b", "a");
    EXPECT_EQ(AtomicFile::write(loop, "x"), SystemErrorText::describe(ELOOP, SystemErrorText::Access::write));
}

TEST(AtomicFile, DevicesAndFifosAreWrittenInPlace)
{
    TempTree tree;
    for (const std::string& target : {std::string("/dev/null"), tree.symlink("null-link", "/dev/null")}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(AtomicFile::write(target, "x"), std::nullopt);
        struct stat info {};
        // Replacing by rename would, with sufficient rights, leave an ordinary file where the
        // character device was.
        EXPECT_TRUE(::stat("/dev/null", &info) == 0 && S_ISCHR(info.st_mode));
        EXPECT_TRUE(fs::is_symlink(tree.path("null-link")));
    }
    const std::string fifo = tree.path("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    std::string received;
    // Opening a FIFO waits for the other end, so reading needs a thread of its own. `received` may
    // be looked at only after the join.
    std::thread reader([&] { received = contentOf(fifo); });
    const auto failure = AtomicFile::write(fifo, "a\nb\n");
    // A failed write may never have opened the FIFO; the reader would then wait in its open and
    // the join would hang. O_NONBLOCK makes this open fail rather than wait when nobody reads.
    if (failure) {
        ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)); // releases the reader
    }
    reader.join();
    EXPECT_EQ(failure, std::nullopt);
    EXPECT_EQ(received, "a\nb\n");
    struct stat info {};
    EXPECT_TRUE(::lstat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) << "the FIFO must stay";
    EXPECT_EQ(namesIn(tree.path()), (std::vector<std::string>{"null-link", "pipe.csv"}));

    // /dev/stdout on a pipe: a link whose text ("pipe:[…]") names no file, which only the system can follow.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    // The seven bytes fit into the pipe's buffer, so the write finishes although nothing has been
    // read yet.
    EXPECT_EQ(AtomicFile::write("/proc/self/fd/" + std::to_string(ends[1]), "through"), std::nullopt);
    ::close(ends[1]);
    // Zeroed and larger than the text, so the string_view made from it below ends after the seven
    // bytes.
    char piped[16] = {};
    EXPECT_EQ(::read(ends[0], piped, sizeof piped), 7);
    EXPECT_EQ(std::string_view(piped), "through");
    ::close(ends[0]);
}

TEST(AtomicFile, Failures)
{
    TempTree tree;
    const std::string folderTarget = tree.dir("Kelvara.csv");
    EXPECT_EQ(AtomicFile::write(folderTarget, "x"), SystemErrorText::describe(EISDIR));
    EXPECT_EQ(AtomicFile::write(tree.path("missing/Kelvara.csv"), "x"),
              "Im Zielordner ließ sich keine neue Datei anlegen: Das Objekt existiert nicht.");
    const std::string socketPath = tree.path("socket.csv");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // copy() adds no terminator; the zeroed structure and the last byte left free provide it.
    socketPath.copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    EXPECT_EQ(AtomicFile::write(socketPath, "x"), "Das Ziel ist keine gewöhnliche Datei.");
    ::close(listening);
    struct stat info {};
    EXPECT_TRUE(::lstat(socketPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode)) << "the socket must stay";
    EXPECT_EQ(namesIn(tree.path()), (std::vector<std::string>{"Kelvara.csv", "socket.csv"}));
    EXPECT_TRUE(fs::is_empty(folderTarget));
}

TEST(AtomicFile, NonWritableFolderKeepsTheOldFile)
{
    TempTree tree;
    const std::string folder = tree.dir("export");
    // The file gets mode 0666 and its folder 0555: writing in place would be allowed, only a new
    // file beside it is refused. The old content must therefore survive, with no fallback to
    // overwriting.
    const std::string target = tree.file("export/Kelvara.csv", "old");
    ::chmod(target.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    openForOthers(folder);

    // Once said that the permission to read was missing.
    const std::string said =
        "Im Zielordner ließ sich keine neue Datei anlegen: Zugriff verweigert. Die Berechtigung zum Schreiben fehlt.";
    std::string failure;
    // Root is not held back by permission bits, hence the call without privileges. The message is
    // compared inside, since only a bool comes back; `failure` reports trouble with the run, not
    // the expected refusal.
    const bool refused = runUnprivileged([&] { return AtomicFile::write(target, "new") == said; }, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_TRUE(refused);
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Kelvara.csv"});
}

} // namespace
