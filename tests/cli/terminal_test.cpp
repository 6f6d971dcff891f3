// kelvara-cli on a real (pseudo-)terminal: what reaches it fits its width, lines up by what a person sees,
// and never carries a command hidden in a name.
#include <algorithm>
#include <csignal>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/display_width.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"
#include "tests/support/terminal_process.h"

namespace {

using namespace std::chrono_literals;

const std::string kCli = KELVARA_CLI_PATH;
const std::string kSamples = std::string(KELVARA_SOURCE_DIR) + "/samples";

// The program as started from a shell that exports no COLUMNS: the terminal's own size counts.
std::vector<std::string> onTerminal(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {"/usr/bin/env", "-u", "COLUMNS", kCli});
    return arguments;
}

// The lines the terminal received, without their "\r\n" ends.
std::vector<std::string> linesOf(const std::string& shown)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = shown.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(shown.substr(start, end - start));
    }
    if (start < shown.size()) {
        lines.push_back(shown.substr(start));
    }
    return lines;
}

void expectWithin(const std::string& shown, std::size_t columns)
{
    for (const auto& line : linesOf(shown)) {
        EXPECT_LE(DisplayWidth::columns(line), columns) << "too wide: " << line;
    }
}

TEST(Terminal, EveryHelpFitsEightyColumns)
{
    const std::vector<std::vector<std::string>> calls = {
        {"--help"}, {"scan", "--help"},      {"report", "--help"},  {"sources", "--help"},
        {},         {"page-text", "--help"}, {"analyze", "--help"}, {"fetch", "--help"},
        {"fleet", "--help"}, {"fleet", "add", "--help"}, {"fleet", "summary", "-h"},
    };
    for (const auto& call : calls) {
        SCOPED_TRACE(call.empty() ? "no arguments" : call.front());
        const ProcessResult run = runOnTerminal(onTerminal(call), 200);
        EXPECT_EQ(run.exitStatus, call.empty() ? 2 : 0) << run.out;
        EXPECT_GT(linesOf(run.out).size(), 2u) << run.out;
        expectWithin(run.out, 80);
    }
}

TEST(Terminal, TableFitsTheTerminalAndLinesUpByWhatIsSeen)
{
    TempTree tree;
    // Full-width names take two columns a character, a decomposed umlaut (as Mac file names hold it) one.
    const std::string names[] = {"音楽制作ツール", "U\u0308bersicht", "Plain"};
    const std::string deep = "Studio/Sessions/Archive 2024/Projects/Long Folder Name For Testing/";
    for (const auto& name : names) {
        tree.copy(deep + name + ".app/Contents/MacOS/" + name,
                  kSamples + "/Applications/Legacy Tool.app/Contents/MacOS/Legacy Tool");
    }
    for (const unsigned short columns : {80, 120, 60}) {
        SCOPED_TRACE(columns);
        const ProcessResult run =
            runOnTerminal(onTerminal({"scan", "--no-progress", "--no-default-roots", tree.path()}), columns);
        ASSERT_EQ(run.exitStatus, 0) << run.out;
        expectWithin(run.out, columns);
        const auto lines = linesOf(run.out);
        ASSERT_GE(lines.size(), 4u) << run.out;
        // Every row's path column starts where the header's does, and the path is shortened in the middle:
        // its end, the entry's own name, stays.
        const std::size_t pathColumn = DisplayWidth::columns(lines[0].substr(0, lines[0].find("Pfad")));
        for (std::size_t row = 1; row <= 3; ++row) {
            const std::size_t at = lines[row].rfind("  /");
            ASSERT_NE(at, std::string::npos) << lines[row];
            EXPECT_EQ(DisplayWidth::columns(lines[row].substr(0, at + 2)), pathColumn) << lines[row];
            EXPECT_TRUE(lines[row].ends_with("app")) << lines[row];
        }
    }
}

TEST(Terminal, SecondCtrlCEndsTheProgressLine)
{
    TempTree tree;
    for (int bundle = 0; bundle < 40; ++bundle) {
        const std::string folder = "Root/Plugin" + std::to_string(bundle) + ".vst3/Contents/Resources/";
        for (int file = 0; file < 1500; ++file) {
            tree.file(folder + std::to_string(file), "not a program");
        }
    }
    TerminalProcess scan(
        onTerminal({"scan", "--progress", "--no-default-roots", "--format", "json", tree.path("Root")}), 100);
    ASSERT_TRUE(scan.waitFor("Dateien", 60s)) << "no progress line";
    scan.type("\x03");
    waitUntilTakenUp(scan.pid(), SIGINT);
    scan.type("\x03");
    const ProcessResult run = scan.finish();
    EXPECT_EQ(run.exitStatus, 130);
    // Whatever came last, the progress line is not left for the prompt to continue on.
    const std::size_t lastProgress = run.out.rfind("Dateien");
    EXPECT_NE(run.out.find("\r\033[K", lastProgress), std::string::npos) << run.out.substr(lastProgress);
}

TEST(Terminal, TextsFromOutsideCannotDriveTheTerminal)
{
    TempTree tree;
    // A title change, a screen clear and an 8-bit CSI, as a folder name or a report file may hold them.
    const std::string title = "\x1b]0;pwned\x07";
    const std::string clear = "\x1b[2J";
    const std::string csi = "\xc2\x9b"
                            "31m";
    const nlohmann::json notices = {{"apps", nlohmann::json::array()},
                                    {"warnings", {"/Volumes/X/" + title + clear + csi + ": Zugriff verweigert."}},
                                    {"cancelled", false}};
    const std::string report = tree.file("report.json", notices.dump());
    const std::string badReport = tree.file("bad" + title + ".json", "{\"apps\":");
    const std::string pages =
        tree.file("pages.json", nlohmann::json{{"com.example." + title, "http://" + clear}}.dump());
    tree.copy("scanned/" + title + clear + csi + "/Tool.app/Contents/MacOS/Tool",
              kSamples + "/Applications/Legacy Tool.app/Contents/MacOS/Legacy Tool");
    const std::vector<std::string> config = {"/usr/bin/env", "XDG_CONFIG_HOME=" + tree.path("config")};
    struct Case {
        std::string_view name;
        std::vector<std::string> arguments;
        int status;
    };
    const Case cases[] = {
        {"access notices with the table", {"report", report, "--format", "table"}, 0},
        {"access notices with csv", {"report", report, "--format", "csv", "--output", tree.path("out.csv")}, 0},
        {"a report file's error line", {"report", badReport}, 1},
        {"rejected assignments", {"sources", "import", pages}, 1},
        {"a csv report", {"scan", "--no-progress", "--no-default-roots", "--format", "csv", tree.path("scanned")}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = config;
        arguments.push_back(kCli);
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProcessResult shown = runOnTerminal(arguments, 200);
        EXPECT_EQ(shown.exitStatus, c.status) << shown.out;
        EXPECT_TRUE(shown.out.find("pwned") != std::string::npos) << shown.out;
        for (const std::string_view command : {"\x1b", "\x07", "\xc2\x9b"}) {
            EXPECT_EQ(shown.out.find(command), std::string::npos) << shown.out;
        }
        // Into a pipe or a log file the exact bytes go on.
        const ProcessResult piped = runProcess(arguments);
        EXPECT_NE((piped.out + piped.err).find(c.status == 0 ? title + clear + csi : title), std::string::npos)
            << piped.out << piped.err;
    }
}

} // namespace
