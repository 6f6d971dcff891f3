#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/atomic_file.h"
#include "core/system_error_text.h"
#include "tests/support/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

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
    std::sort(names.begin(), names.end());
    return names;
}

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
    const mode_t mask = ::umask(022);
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
    const std::string target = tree.file("Kelvara.csv", "old content that is longer");
    ::chmod(target.c_str(), 0640);
    EXPECT_EQ(AtomicFile::write(target, "new"), std::nullopt);
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(modeOf(target), 0640u);
    EXPECT_EQ(namesIn(tree.path()), std::vector<std::string>{"Kelvara.csv"});
}

TEST(AtomicFile, ReplacesASymbolicLinkInsteadOfItsTarget)
{
    TempTree tree;
    const std::string elsewhere = tree.file("elsewhere.csv", "keep");
    const std::string target = tree.symlink("Kelvara.csv", elsewhere);
    EXPECT_EQ(AtomicFile::write(target, "new"), std::nullopt);
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(contentOf(target), "new");
    EXPECT_EQ(contentOf(elsewhere), "keep");
}

TEST(AtomicFile, Failures)
{
    TempTree tree;
    const std::string folderTarget = tree.dir("Kelvara.csv");
    EXPECT_EQ(AtomicFile::write(folderTarget, "x"), SystemErrorText::describe(EISDIR));
    EXPECT_EQ(AtomicFile::write(tree.path("missing/Kelvara.csv"), "x"),
              "Im Zielordner ließ sich keine neue Datei anlegen: Das Objekt existiert nicht.");
    const std::string fifo = tree.path("pipe.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(AtomicFile::write(fifo, "x"), "Das Ziel ist keine gewöhnliche Datei.");
    struct stat info {};
    EXPECT_TRUE(::lstat(fifo.c_str(), &info) == 0 && S_ISFIFO(info.st_mode)) << "the FIFO must stay";
    EXPECT_EQ(namesIn(tree.path()), (std::vector<std::string>{"Kelvara.csv", "pipe.csv"}));
    EXPECT_TRUE(fs::is_empty(folderTarget));
}

TEST(AtomicFile, NonWritableFolderKeepsTheOldFile)
{
    TempTree tree;
    const std::string folder = tree.dir("export");
    const std::string target = tree.file("export/Kelvara.csv", "old");
    ::chmod(target.c_str(), 0666);
    ::chmod(folder.c_str(), 0555);
    openForOthers(folder);

    // Once said that the permission to read was missing.
    const std::string said =
        "Im Zielordner ließ sich keine neue Datei anlegen: Zugriff verweigert. Die Berechtigung zum Schreiben fehlt.";
    std::string failure;
    const bool refused = runUnprivileged([&] { return AtomicFile::write(target, "new") == said; }, failure);
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_TRUE(refused);
    EXPECT_EQ(contentOf(target), "old");
    EXPECT_EQ(namesIn(folder), std::vector<std::string>{"Kelvara.csv"});
}

} // namespace
