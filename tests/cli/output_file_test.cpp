#include <gtest/gtest.h>

#include <sys/stat.h>

#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace {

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
