/*
 * Starts kelvara-cli scan as a child process and checks what a caller gets from it: the report,
 * the exit status and the error text. The plain runs go through the scan helper and compare the
 * finished output with fixed values, the sample tree or the library's own results. The interrupt
 * tests hold on to a ChildProcess instead, because they must wait for a certain moment, send
 * SIGINT and then collect the result with finish. Status 0 stands for success, 1 for a failed
 * output, 2 for a wrong command line and 130 for an interrupted run.
 */
#include <csignal>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/iso8601.h"
#include "inventory/csv_export.h"
#include "inventory/machine_facts.h"
#include "inventory/scanner.h"
#include "tests/support/bundle_builder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace {

using namespace std::chrono_literals;

const std::string kCli = KELVARA_CLI_PATH;
const std::string kSamples = std::string(KELVARA_SOURCE_DIR) + "/samples";

// Puts the program, the command and --no-progress before the given arguments, so the error output
// can be compared as a whole without progress text in it.
ProcessResult scan(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {kCli, "scan", "--no-progress"});
    return runProcess(arguments);
}

// Binary mode keeps the bytes as they are for the exact comparison. A file that cannot be opened
// gives an empty string, which then fails against the expected report.
std::string readFile(const std::string& path)
{
    std::ostringstream out;
    out << std::ifstream(path, std::ios::binary).rdbuf();
    return out.str();
}

TEST(ScanCommand, JsonReportOfTheSampleTree)
{
    const auto run = scan({"--no-default-roots", "--format", "json", kSamples});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // ordered_json keeps the keys in the order they were written, which is what the two key lists
    // check; plain nlohmann::json would sort them by name.
    const auto report = nlohmann::ordered_json::parse(run.out);
    std::vector<std::string> keys;
    for (const auto& item : report.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"kelvaraVersion", "scannedAt", "machine", "apps", "warnings",
                                              "cancelled"}));
    ASSERT_EQ(report["apps"].size(), 8u);
    const auto& first = report["apps"][0];
    keys.clear();
    for (const auto& item : first.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "version", "path", "status", "components", "architectures",
                                              "bundleIdentifier", "kind", "hasWarning", "needsAttention", "assessment",
                                              "vendorFinding"}));
    EXPECT_EQ(first["name"], "Legacy Driver");
    EXPECT_EQ(first["kind"], "Kernel-Erweiterung");
    EXPECT_EQ(first["assessment"], "Intel-Treiber-Risiko");
    EXPECT_EQ(first["hasWarning"], true);
    // The key is present even with nothing found, so null is the expected value here, not a
    // missing entry.
    EXPECT_TRUE(first["vendorFinding"].is_null());
    // Looked up by name, so the check does not depend on where the entry stands among the eight.
    const auto editor = std::find_if(report["apps"].begin(), report["apps"].end(),
                                     [](const auto& app) { return app["name"] == "Native Editor"; });
    ASSERT_NE(editor, report["apps"].end());
    EXPECT_EQ((*editor)["status"], "Intel-Komponenten");
    EXPECT_EQ((*editor)["components"],
              nlohmann::ordered_json::array({"Contents/Library/LoginItems/Updater.app/Contents/MacOS/Updater"}));
    EXPECT_EQ(report["cancelled"], false);
}

// The machine a report describes: this one, a given name, or a mounted system volume and what it says of itself.
TEST(ScanCommand, JsonReportNamesItsMachineAndTime)
{
    TempTree tree;
    // One property list is binary and the other XML, so reading the volume's facts is tried with
    // both formats.
    writeNestedPlistText(tree, "Named/Library/Preferences/SystemConfiguration/preferences.plist",
                         {"System", "System", "ComputerName"}, "Studio of Ada", PlistFormat::binary);
    writePlist(tree, "Named/System/Library/CoreServices/SystemVersion.plist",
               {{"ProductName", std::string("macOS")}, {"ProductVersion", std::string("14.6.1")}}, PlistFormat::xml);
    // Holds no property lists at all: the machine's name then falls back to the folder name, and
    // its system stays empty.
    tree.dir("Plain Volume");
    const std::string here = MachineFacts::running().architecture;
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        nlohmann::json machine; // null: this machine's name and system
    };
    const Case cases[] = {
        {"this machine", {"--no-default-roots", kSamples}, nullptr},
        {"a name given", {"--no-default-roots", "--machine-name", "<b>Lab 3</b>", kSamples},
         {{"name", "<b>Lab 3</b>"}, {"system", MachineFacts::systemName("/")}, {"architecture", here}}},
        {"a volume with its computer name", {"--volume", tree.path("Named")},
         {{"name", "Studio of Ada"}, {"system", "macOS 14.6.1"}, {"architecture", ""}}},
        {"a volume without one", {"--volume", tree.path("Plain Volume")},
         {{"name", "Plain Volume"}, {"system", ""}, {"architecture", ""}}},
        {"a volume with a name given", {"--volume", tree.path("Named"), "--machine-name", "Lab"},
         {{"name", "Lab"}, {"system", "macOS 14.6.1"}, {"architecture", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {"--format", "json"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // Rounded down because the report's time may carry no fractions: a run started at
        // 10:00:05.8 and stamped 10:00:05 would otherwise seem to lie before its own start.
        const auto before = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        const auto run = scan(arguments);
        const auto after = std::chrono::system_clock::now();
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const auto report = nlohmann::json::parse(run.out);
        const auto scannedAt = Iso8601::parse(report.at("scannedAt").get<std::string>());
        ASSERT_TRUE(scannedAt.has_value()) << report.at("scannedAt");
        // Formatting the parsed time again must give the same text, so a spelling that the parser
        // merely tolerates does not pass.
        EXPECT_EQ(Iso8601::format(*scannedAt), report.at("scannedAt"));
        EXPECT_TRUE(*scannedAt >= before && *scannedAt <= after) << report.at("scannedAt");
        EXPECT_FALSE(report.at("kelvaraVersion").get<std::string>().empty());
        const nlohmann::json thisMachine = {
            {"name", MachineFacts::running().name}, {"system", MachineFacts::systemName("/")}, {"architecture", here}};
        EXPECT_EQ(report.at("machine"), c.machine.is_null() ? thisMachine : c.machine);
    }
    // An empty name counts as a wrong command line, not as a request for the default name.
    EXPECT_EQ(scan({"--machine-name", "", kSamples}).exitStatus, 2);
}

TEST(ScanCommand, CsvIsTheExportFileByteForByte)
{
    TempTree tree;
    const auto run = scan({"--no-default-roots", "--format", "csv", kSamples});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    // The expected text comes from scanning the same folder inside the test process, so the
    // command may add nothing of its own to the export, not even a line end.
    EXPECT_EQ(run.out, CsvExport::text(Scanner::scan({kSamples}).apps));

    const std::string file = tree.path("report.csv");
    const auto toFile = scan({"--no-default-roots", "--format", "csv", "--output", file, kSamples});
    ASSERT_EQ(toFile.exitStatus, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_EQ(readFile(file), run.out);
}

TEST(ScanCommand, DefaultRootsComeFromTheHomeFolderPlusAddedFolders)
{
    TempTree tree;
    tree.copy("home/Applications/Tool.app/Contents/MacOS/Tool",
              kSamples + "/Applications/Legacy Tool.app/Contents/MacOS/Legacy Tool");
    tree.copy("home/Library/Audio/Plug-Ins/Components/Synth.component/Contents/MacOS/Synth",
              kSamples + "/Applications/Legacy Tool.app/Contents/MacOS/Legacy Tool");
    tree.copy("extra/libx.dylib", kSamples + "/lib/libcodec.dylib");
    // Without --no-default-roots the folder given at the end joins the default roots instead of
    // replacing them.
    const auto run = scan({"--home", tree.path("home"), "--format", "json", tree.path("extra")});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    std::vector<std::string> names;
    const auto report = nlohmann::json::parse(run.out);
    for (const auto& app : report["apps"]) {
        // Default roots may also lie outside the given home, so entries from the machine running
        // the test are left out.
        if (app["path"].get<std::string>().starts_with(tree.path())) {
            names.push_back(app["name"]);
        }
    }
    // The names are compared in report order. Sorting by bytes would put the lowercase libx last,
    // after Synth and Tool.
    EXPECT_EQ(names, (std::vector<std::string>{"libx", "Synth", "Tool"}));
}

TEST(ScanCommand, ArgumentAndOutputErrors)
{
    TempTree tree;
    // Status 2 goes with arguments that cannot be used, including a scan left without any folder.
    // Status 1 goes with valid arguments whose output cannot be written: the target is a folder,
    // or its parent is missing.
    const std::pair<std::vector<std::string>, int> cases[] = {
        {{"--format", "xml", kSamples}, 2},
        {{"--frobnicate"}, 2},
        {{"--no-default-roots"}, 2},
        {{"--output"}, 2},
        {{"--no-default-roots", "--output", tree.dir("a-folder"), kSamples}, 1},
        {{"--no-default-roots", "--output", tree.path("missing/dir/out.json"), kSamples}, 1},
    };
    for (const auto& [arguments, status] : cases) {
        const auto run = scan(arguments);
        EXPECT_EQ(run.exitStatus, status) << arguments.front();
        EXPECT_TRUE(run.err.starts_with("kelvara-cli: ") && run.err.ends_with("\n")) << run.err;
        // One line end in total, together with the check that the text ends with it, means exactly
        // one line of error.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(runProcess({kCli, "frobnicate"}).exitStatus, 2);
    EXPECT_EQ(runProcess({kCli}).exitStatus, 2);
    EXPECT_EQ(runProcess({kCli, "--help"}).exitStatus, 0);
}

TEST(ScanCommand, InterruptCancelsAndStillPrintsThePartialReport)
{
    TempTree tree;
    // 60 bundles of 1500 files make 90,000 files, enough work for the scan to be still running
    // when the signal arrives.
    for (int bundle = 0; bundle < 60; ++bundle) {
        const std::string folder = "Root/Plugin" + std::to_string(bundle) + ".vst3/Contents/Resources/";
        for (int file = 0; file < 1500; ++file) {
            tree.file(folder + std::to_string(file), "not a program");
        }
    }
    ChildProcess child({kCli, "scan", "--progress", "--no-default-roots", "--format", "json", tree.path("Root")});
    // The progress line shows that the scan is under way; a signal sent right after the start
    // could come before that.
    ASSERT_TRUE(child.waitForError("Dateien", 60s)) << "no progress line";
    child.signal(SIGINT);
    const auto run = child.finish();
    // 130 is the shell convention for an end by SIGINT, 128 plus signal number 2. The report must
    // still parse as complete JSON although the scan was cut short.
    EXPECT_EQ(run.exitStatus, 130) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report["cancelled"], true);
    EXPECT_LT(report["apps"].size(), 60u);
}

TEST(ScanCommand, InterruptWhileTheRootsAreSetUpGivesAnEmptyReport)
{
    // The signal comes while the command lists the folders its roots are made of, before any entry is
    // reached: the report is the empty, cancelled one, not a process killed without one.
    TempTree tree;
    const std::string app = "Applications/Legacy Tool.app/Contents/MacOS/Legacy Tool";
    tree.copy("volume/" + app, kSamples + "/" + app);
    for (int user = 0; user < 50; ++user) {
        tree.dir("volume/Users/user" + std::to_string(user));
    }
    tree.copy("home/" + app, kSamples + "/" + app);
    struct Case {
        std::string_view name;
        std::vector<std::string> arguments;
        std::string opening; // the end of the path whose listing the signal interrupts
    };
    // The home tree holds no Chrome folder. The attempt to open it is enough to time the signal,
    // so the folder need not exist.
    const Case cases[] = {
        {"a volume's user folders", {"--volume", tree.path("volume")}, "/volume/Users"},
        {"a home's browser profiles", {"--home", tree.path("home")}, "/home/Library/Application Support/Google/Chrome"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> arguments = {kCli, "scan", "--no-progress", "--format", "json"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        // Tracing ties the signal to the opening of a named folder instead of to a delay, so the
        // moment does not depend on the machine's speed.
        ChildProcess child(arguments, {}, ChildStart::traced);
        ASSERT_TRUE(child.signalOnOpening(c.opening, SIGINT)) << "the command never listed " << c.opening;
        const auto run = child.finish();
        ASSERT_EQ(run.exitStatus, 130) << run.err;
        const auto report = nlohmann::json::parse(run.out);
        // Both trees contain a copy of Legacy Tool, so a scan that went on after the signal would
        // have an app to list.
        EXPECT_EQ(report["apps"], nlohmann::json::array());
        EXPECT_EQ(report["cancelled"], true);
    }
}

TEST(ScanCommand, InterruptWhileTheReportIsWrittenStillGivesAllOfIt)
{
    // More report than a pipe holds: once the first part is out, the scan has finished and the command is
    // writing the rest, blocked on the pipe nobody reads yet.
    TempTree tree;
    // A Linux pipe holds 64 KiB by default, about 164 bytes for each of 400 entries. The twelve
    // keys with their punctuation nearly fill that alone, and the values take it well beyond.
    for (int bundle = 0; bundle < 400; ++bundle) {
        tree.file("Root/Plugin" + std::to_string(bundle) + ".dylib", "not a program");
    }
    ChildProcess child({kCli, "scan", "--no-progress", "--no-default-roots", "--format", "json", tree.path("Root")});
    ASSERT_TRUE(child.waitForOutput(60s));
    child.signal(SIGINT);
    const auto run = child.finish();
    EXPECT_EQ(run.exitStatus, 130) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    // The scan had ended before the signal, so the report is whole and not marked as cancelled,
    // while the exit status still tells of the interrupt.
    EXPECT_EQ(report["cancelled"], false);
    EXPECT_EQ(report["apps"].size(), 400u);
}

TEST(ScanCommand, ClosedPipeEndsQuietly)
{
    ChildProcess child({kCli, "scan", "--no-progress", "--no-default-roots", "--format", "json", kSamples});
    // With the reading end gone, writing the report fails with a broken pipe. That counts as a
    // normal end, as when a pager is closed early: status 0 and no error text.
    child.closeOutput();
    const auto run = child.finish();
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(run.err, "");
}

} // namespace
