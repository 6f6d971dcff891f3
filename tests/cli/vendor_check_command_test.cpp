#include <gtest/gtest.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "tests/support/bundle_builder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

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

} // namespace
