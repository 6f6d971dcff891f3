/*
 * Runs kelvara-cli scan with --output and checks that the report lands where the given name
 * finally leads, and that a folder refusing new files is reported as a write error. The first test
 * sends its cases through links and a device, sharing one report file between them. The second
 * runs the command without privileges, because folder permissions do not hold root back.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace {

const std::string kSamples = std::string(KELVARA_SOURCE_DIR) + "/samples";

TEST(OutputFile, GoesWhereTheNameLeads)
{
    TempTree tree;
    const std::string report = tree.file("reports/latest.csv", "stale");
    struct Case {
        std::string_view name;
        std::string output;
        std::string written; // the file that must hold the report, empty for none
    };
    const Case cases[] = {
        {"a link to the report file", tree.symlink("latest.csv", report), report},
        {"a relative link", tree.symlink("relative.csv", "reports/latest.csv"), report},
        {"/dev/null", "/dev/null", ""},
        {"a link to /dev/null", tree.symlink("discard.csv", "/dev/null"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before each run, so a byte order mark found afterwards was written by this run
        // and not left by the case before it.
        ASSERT_EQ(::truncate(report.c_str(), 0), 0);
        const ProcessResult run = runProcess({KELVARA_CLI_PATH, "scan", "--no-progress", "--no-default-roots",
                                              "--format", "csv", "--output", c.output, kSamples});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_EQ(run.out, "");
        if (!c.written.empty()) {
            EXPECT_TRUE(fileBytes(c.written).starts_with("\xEF\xBB\xBF")) << fileBytes(c.written);
        }
        // Renaming a finished file over the given name would turn a link into a regular file, so
        // every case but the plain device must still be a link.
        EXPECT_EQ(std::filesystem::is_symlink(c.output), c.output != "/dev/null") << "the link must stay";
        // is_regular_file follows links, so the discard.csv case looks at /dev/null itself too.
        EXPECT_FALSE(std::filesystem::is_regular_file(c.output) && c.written.empty()) << "a device was replaced";
    }
    struct stat info {};
    EXPECT_TRUE(::stat("/dev/null", &info) == 0 && S_ISCHR(info.st_mode));
}

TEST(OutputFile, AFolderWithoutWritePermissionIsNamedAsWhatFailed)
{
    TempTree tree;
    const std::string roots = tree.dir("roots");
    const std::string folder = tree.dir("export");
    ::chmod(folder.c_str(), 0555);
    openForOthers(roots);
    openForOthers(folder);
    const std::string target = folder + "/report.json";
    // Once said that the permission to read was missing.
    const std::string said = "kelvara-cli: cannot write " + target +
                             ": Im Zielordner ließ sich keine neue Datei anlegen: Zugriff verweigert. Die Berechtigung "
                             "zum Schreiben fehlt.\n";

    std::string failure;
    // The lambda reduces the run to one bool, so the failure text is checked first: with a failure
    // there, a false result would say nothing about the message.
    const bool told = runUnprivileged(
        [&] {
            const ProcessResult run = runProcess({KELVARA_CLI_PATH, "scan", "--no-progress", "--no-default-roots",
                                                  "--format", "json", "--output", target, roots});
            return run.exitStatus == 1 && run.err == said && run.out.empty();
        },
        failure);
    ASSERT_TRUE(failure.empty()) << failure;
    EXPECT_TRUE(told) << "expected on stderr: " << said;
}

} // namespace
