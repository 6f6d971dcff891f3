#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "tests/support/bundle_builder.h"
#include "tests/support/temp_tree.h"

namespace {

struct CliRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs kelvara-cli with `arguments` (already quoted) and a home and settings folder inside `tree`, so that no
// stored assignment of the machine takes part.
CliRun cli(const TempTree& tree, const std::string& arguments)
{
    const std::string errFile = tree.path("stderr.txt");
    const std::string command = "HOME=" + tree.path("home") + " XDG_CONFIG_HOME=" + tree.path("config") + " " +
                                KELVARA_CLI_PATH + " " + arguments + " 2>" + errFile;
    CliRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        run.out.append(buffer, got);
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    run.err = err.str();
    return run;
}

TEST(FetchCommand, ArgumentErrorsAreOneLineWithStatusTwo)
{
    TempTree tree;
    for (const char* arguments : {"fetch", "fetch https://a.test/ https://b.test/", "fetch --verbose",
                                  "fetch http://vendor.test/", "fetch 'https://user@vendor.test/'"}) {
        SCOPED_TRACE(arguments);
        const CliRun run = cli(tree, arguments);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(FetchCommand, FailureIsTheUserFacingMessage)
{
    TempTree tree;
    // Nothing listens on loopback port 1, so the connection is refused without leaving the machine.
    const CliRun run = cli(tree, "fetch https://127.0.0.1:1/");
    EXPECT_EQ(run.status, 1) << run.err;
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

    const CliRun json = cli(tree, scan + " --format json");
    ASSERT_EQ(json.status, 0) << json.err;
    EXPECT_EQ(json.err, "Herstellerprüfung abgeschlossen: 1 Einträge. Quellenlinks und Angaben zur installierten "
                        "Version in den Details prüfen.\n");
    const auto finding = nlohmann::json::parse(json.out).at("apps").at(0).at("vendorFinding");
    EXPECT_EQ(finding.at("status"), "Keine Quelle hinterlegt");
    EXPECT_EQ(finding.at("source"), "");
    EXPECT_EQ(finding.at("note"), note);

    const CliRun csv = cli(tree, scan + " --format csv");
    ASSERT_EQ(csv.status, 0) << csv.err;
    EXPECT_NE(csv.out.find("\"Keine Quelle hinterlegt\",\"\",\"20"), std::string::npos) << csv.out;
    EXPECT_NE(csv.out.find(note), std::string::npos);

    const CliRun table = cli(tree, scan + " --format table");
    ASSERT_EQ(table.status, 0) << table.err;
    EXPECT_NE(table.out.find("Keine Quelle hinterlegt"), std::string::npos) << table.out;

    const CliRun unchecked = cli(tree, "scan --no-default-roots --no-progress --format json " + tree.path("apps"));
    EXPECT_TRUE(nlohmann::json::parse(unchecked.out).at("apps").at(0).at("vendorFinding").is_null());
    EXPECT_EQ(unchecked.err, "");
}

} // namespace
