/*
 * Runs the built kelvara-cli as a child process and checks what `page-text` and `analyze` print
 * and which status they end with. Each test puts its input files into a TempTree of its own. The
 * calls go through /bin/sh by way of `cli`, which makes redirections possible; the closed-pipe
 * test starts the program directly instead, because it has to close the output while the child may
 * still be running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace {

// Runs kelvara-cli through the shell with `arguments` (already quoted, redirections allowed).
ProcessResult cli(const TempTree&, const std::string& arguments)
{
    // The shell splits and expands `arguments`, so callers quote blanks themselves; tree paths are
    // inserted bare and must hold no blanks or shell signs.
    return runProcess({"/bin/sh", "-c", std::string(KELVARA_CLI_PATH) + " " + arguments});
}

TEST(VendorCommands, PageTextFromFileAndStandardInput)
{
    TempTree tree;
    const std::string page = tree.file("page.html", "<nav>menu</nav><p>Tool &amp; Co</p>\t\tend");
    const ProcessResult fromFile = cli(tree, "page-text " + page);
    EXPECT_EQ(fromFile.exitStatus, 0) << fromFile.err;
    // The nav element goes together with its text, the paragraph's edges become line breaks,
    // `&amp;` is decoded and the two tabs shrink to one blank.
    EXPECT_EQ(fromFile.out, "\nTool & Co\n end");
    // A lone `-` and a missing file name both mean standard input and must give the same bytes as
    // the named file.
    EXPECT_EQ(cli(tree, "page-text - < " + page).out, fromFile.out);
    EXPECT_EQ(cli(tree, "page-text < " + page).out, fromFile.out);
}

TEST(VendorCommands, AnalyzePrintsTheFinding)
{
    TempTree tree;
    const std::string text = tree.file("text.txt", "Intro.\nMicrosoft Word 16.89 is compatible with macOS 28.\n");
    const ProcessResult run = cli(tree, "analyze --name 'Word' --version '16.89' --alias 'Microsoft Word' --url "
                                        "https://vendor.example/a < " +
                                            text);
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // ordered_json keeps the keys as printed; plain json sorts them, and the check of their order
    // below would then say nothing.
    const auto json = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : json.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"status", "source", "checkedAt", "evidence", "note"}));
    EXPECT_EQ(json["status"], "Textfund: kompatibel");
    EXPECT_EQ(json["source"], "https://vendor.example/a");
    EXPECT_EQ(json["evidence"], "Microsoft Word 16.89 is compatible with macOS 28.");
    EXPECT_EQ(run.out.back(), '\n');
}

TEST(VendorCommands, AnalyzeTakesTheVersionWithItsBlanksAndDefaultsToAnEmptySource)
{
    TempTree tree;
    const std::string text = tree.file("text.txt", "Word 16.89 runs on macOS 28.");
    // The inner quotes carry the leading blank through the shell into the version. Without --url
    // the source is present but empty.
    const auto json = nlohmann::json::parse(cli(tree, "analyze --name Word --version ' 16.89' " + text).out);
    EXPECT_EQ(json["status"], "Aussage manuell prüfen");
    EXPECT_EQ(json["source"], "");
    EXPECT_EQ(json["note"].get<std::string>().find("eindeutige Zuordnung") != std::string::npos, true);
}

TEST(VendorCommands, ClosedPipeEndsQuietly)
{
    TempTree tree;
    // More than a pipe holds, so that each command writes into the closed pipe whenever the reader leaves.
    const std::string page = tree.file("page.html", "<p>" + std::string(200'000, 'x') + "</p>");
    // `analyze` prints its source, so a long address swells its output as the long page does for
    // `page-text`. Both exceed the 65,536 bytes a Linux pipe holds by default.
    const std::string longSource = "https://vendor.example/" + std::string(100'000, 'a');
    const struct {
        std::string_view name;
        std::vector<std::string> arguments;
    } cases[] = {
        {"page-text", {KELVARA_CLI_PATH, "page-text", page}},
        {"analyze", {KELVARA_CLI_PATH, "analyze", "--name", "Word", "--version", "1", "--url", longSource, page}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChildProcess child(c.arguments);
        child.closeOutput();
        const ProcessResult run = child.finish();
        EXPECT_EQ(run.exitStatus, 0); // not killed by SIGPIPE
        EXPECT_EQ(run.err, "");
    }
}

TEST(VendorCommands, ArgumentAndInputErrors)
{
    TempTree tree;
    const std::string text = tree.file("text.txt", "x");
    // Status 2 stands for a command line that is refused, status 1 for input that cannot be read;
    // the last case names a folder instead of a file.
    const std::pair<std::string, int> cases[] = {
        {"analyze --version 1 " + text, 2},
        {"analyze --name A " + text, 2},
        {"analyze --name A --version", 2},
        {"analyze --name A --name B --version 1 " + text, 2},
        {"analyze --name A --version 1 --colour red " + text, 2},
        {"analyze --name A --version 1 " + text + " " + text, 2},
        {"analyze --name A --version 1 " + tree.path("missing.txt"), 1},
        {"page-text --verbose", 2},
        {"page-text " + text + " " + text, 2},
        {"page-text " + tree.path("missing.html"), 1},
        {"page-text " + tree.path(), 1},
    };
    for (const auto& [arguments, status] : cases) {
        SCOPED_TRACE(arguments);
        const ProcessResult run = cli(tree, arguments);
        EXPECT_EQ(run.exitStatus, status);
        EXPECT_TRUE(run.out.empty());
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

} // namespace
