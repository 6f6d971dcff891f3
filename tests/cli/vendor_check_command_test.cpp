#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "manufacturer/manufacturer_preferences.h"
#include "tests/cli/settings_folder.h"
#include "tests/support/bundle_builder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"
#include "workspace/settings_store.h"

namespace {

// Runs kelvara-cli through the shell with `arguments` (already quoted) and a home and settings folder inside
// `tree`, so that no stored assignment of the machine takes part.
ProcessResult cli(const TempTree& tree, const std::string& arguments)
{
    return runProcess({"/bin/sh", "-c",
                       "HOME=" + tree.path("home") + " XDG_CONFIG_HOME=" + tree.path("config") + " " +
                           KELVARA_CLI_PATH + " " + arguments});
}

TEST(FetchCommand, ArgumentErrorsAreOneLineWithStatusTwo)
{
    TempTree tree;
    for (const char* arguments : {"fetch", "fetch https://a.test/ https://b.test/", "fetch --verbose",
                                  "fetch http://vendor.test/", "fetch 'https://user@vendor.test/'"}) {
        SCOPED_TRACE(arguments);
        const ProcessResult run = cli(tree, arguments);
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(FetchCommand, FailureIsTheUserFacingMessage)
{
    TempTree tree;
    // Nothing listens on loopback port 1, so the connection is refused without leaving the machine.
    const ProcessResult run = cli(tree, "fetch https://127.0.0.1:1/");
    EXPECT_EQ(run.exitStatus, 1) << run.err;
    EXPECT_EQ(run.out, "{\"error\":\"Keine Verbindung zum Server möglich.\"}\n");
}

TEST(ScanCommand, CheckVendorsPutsTheFindingIntoEveryFormat)
{
    TempTree tree;
    tree.dir("home");
    tree.file("apps/Tool.app/Contents/MacOS/Tool", "not a program");
    writePlist(tree, "apps/Tool.app/Contents/Info.plist",
               {{"CFBundleExecutable", std::string("Tool")},
                {"CFBundleIdentifier", std::string("com.example.tool")},
                {"CFBundleShortVersionString", std::string("2.0")}});
    const std::string scan = "scan --no-default-roots --check-vendors --no-progress " + tree.path("apps");
    const std::string note = "Für diese App ist keine Herstellerquelle hinterlegt. App auswählen und eine offizielle, "
                             "möglichst produktspezifische Kompatibilitätsseite ergänzen.";

    const ProcessResult json = cli(tree, scan + " --format json");
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    EXPECT_EQ(json.err, "Herstellerprüfung abgeschlossen: 1 Einträge. Quellenlinks und Angaben zur installierten "
                        "Version in den Details prüfen.\n");
    const auto finding = nlohmann::json::parse(json.out).at("apps").at(0).at("vendorFinding");
    EXPECT_EQ(finding.at("status"), "Keine Quelle hinterlegt");
    EXPECT_EQ(finding.at("source"), "");
    EXPECT_EQ(finding.at("note"), note);

    const ProcessResult csv = cli(tree, scan + " --format csv");
    ASSERT_EQ(csv.exitStatus, 0) << csv.err;
    EXPECT_NE(csv.out.find("\"Keine Quelle hinterlegt\",\"\",\"20"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find(note), std::string::npos);

    const ProcessResult table = cli(tree, scan + " --format table");
    ASSERT_EQ(table.exitStatus, 0) << table.err;
    EXPECT_NE(table.out.find("Keine Quelle hinterlegt"), std::string::npos) << table.out;

    const ProcessResult unchecked =
        cli(tree, "scan --no-default-roots --no-progress --format json " + tree.path("apps"));
    EXPECT_TRUE(nlohmann::json::parse(unchecked.out).at("apps").at(0).at("vendorFinding").is_null());
    EXPECT_EQ(unchecked.err, "");
}

// A store that cannot be read safely counts as no assignments, as in `sources`; the check says so after its
// progress line, instead of checking every entry silently as if none had ever been stored.
TEST(ScanCommand, CheckVendorsWithAnUnreadableStoreSaysSo)
{
    TempTree tree;
    tree.dir("home");
    tree.file("apps/Tool.app/Contents/MacOS/Tool", "not a program");
    writePlist(tree, "apps/Tool.app/Contents/Info.plist", {{"CFBundleIdentifier", std::string("com.example.tool")}});
    // A dictionary inside a dictionary: the store holds only flat ones, so this one is not read.
    tree.file("config/Kelvara/Kelvara.conf",
              "[General]\nmanufacturerSourceOverrides.v1=@Variant("
              "\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\x61" // a dictionary of one entry, "a", whose value is
              "\\0\\0\\0\\b\\0\\0\\0\\x1\\0\\0\\0\\x2\\0\\x61" // a dictionary of one entry, "a", whose value is
              "\\0\\0\\0\\n\\0\\0\\0\\x2\\0\\x62)\n");         // the text "b"
    const std::string notice = "kelvara-cli: the stored assignments could not be read safely and count as none; the "
                               "next change stores them anew\n";

    const ProcessResult scan =
        cli(tree, "scan --no-default-roots --check-vendors --no-progress --format json " + tree.path("apps"));
    ASSERT_EQ(scan.exitStatus, 0) << scan.err;
    EXPECT_EQ(scan.err.substr(0, notice.size()), notice);
    EXPECT_EQ(nlohmann::json::parse(scan.out).at("apps").at(0).at("vendorFinding").at("status"),
              "Keine Quelle hinterlegt");

    const ProcessResult sources = cli(tree, "sources list");
    EXPECT_EQ(sources.err, notice);
    EXPECT_EQ(sources.out, "{}\n");
}

TEST(ScanCommand, CancelledVendorCheckSaysSoApartFromTheScan)
{
    TempTree tree;
    tree.dir("home");
    // A page on a loopback port that takes the connection and never answers: the check waits on it.
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string page = "https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/support";
    for (const char* name : {"First", "Second"}) {
        tree.file(std::string("apps/") + name + ".app/Contents/MacOS/Main", "not a program");
        writePlist(
            tree, std::string("apps/") + name + ".app/Contents/Info.plist",
            {{"CFBundleExecutable", std::string("Main")}, {"CFBundleIdentifier", std::string("com.example.") + name}});
    }
    // The assignments are stored where the command reads them, through the same store.
    useSettingsFolder(tree.path("config"));
    SettingsStore store;
    ASSERT_TRUE(
        ManufacturerPreferences::saveSources(store, {{"com.example.First", page}, {"com.example.Second", page}}));

    ChildProcess child({"/usr/bin/env", "HOME=" + tree.path("home"), "XDG_CONFIG_HOME=" + tree.path("config"),
                        KELVARA_CLI_PATH, "scan", "--no-default-roots", "--check-vendors", "--progress", "--format",
                        "json", tree.path("apps")});
    ASSERT_TRUE(child.waitForError("Quelle: 127.0.0.1", std::chrono::seconds(60)));
    child.signal(SIGINT);
    const ProcessResult run = child.finish();
    ::close(listener);
    EXPECT_EQ(run.exitStatus, 130) << run.err;
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report.at("cancelled"), false); // the scan itself ran to its end
    EXPECT_EQ(report.at("apps").size(), 2u);
    const auto& check = report.at("vendorCheck");
    EXPECT_EQ(check.at("cancelled"), true);
    EXPECT_EQ(check.at("total"), 2);
    EXPECT_LT(check.at("checked").get<int>(), 2);
}

} // namespace
