// kelvara-cli for admins: the stored vendor page assignments, saved reports printed again, the window's filters
// and the compliance exit, tested on the real binary.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "manufacturer/manufacturer_preferences.h"
#include "tests/cli/settings_folder.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"
#include "workspace/settings_store.h"

namespace {

const std::string kSamples = std::string(KELVARA_SOURCE_DIR) + "/samples";

// kelvara-cli with a home and settings folder inside `tree`, `input` on stdin.
ProcessResult cli(const TempTree& tree, std::vector<std::string> arguments, const std::string& input = {})
{
    arguments.insert(arguments.begin(), {"/usr/bin/env", "HOME=" + tree.path("home"),
                                         "XDG_CONFIG_HOME=" + tree.path("config"), KELVARA_CLI_PATH});
    return runProcess(arguments, input);
}

std::string readFile(const std::string& path)
{
    std::ostringstream out;
    out << std::ifstream(path, std::ios::binary).rdbuf();
    return out.str();
}

TEST(SourcesCommand, SetListRemoveImportExportRoundTrip)
{
    TempTree tree;
    tree.dir("home");
    struct Step {
        std::vector<std::string> arguments;
        std::string input;
        int status;
        std::string out; // the list afterwards
    };
    const std::string a = "{\n  \"com.a\": \"https://a.example/support\"\n}\n";
    const std::string ab = "{\n  \"com.a\": \"https://a.example/support\",\n  \"com.b\": \"https://b.example/\"\n}\n";
    const Step steps[] = {
        {{"sources", "list"}, "", 0, "{}\n"},
        // Stored trimmed, as the editor stores it.
        {{"sources", "set", "com.a", "  https://a.example/support \n"}, "", 0, a},
        {{"sources", "set", "com.b", "http://b.example/"}, "", 2, a},
        {{"sources", "set", "com.b", "https://user@b.example/"}, "", 2, a},
        // One bad address in an import stores nothing of it.
        {{"sources", "import", "-"}, R"({"com.b": "https://b.example/", "com.c": "ftp://c.example/"})", 1, a},
        {{"sources", "import", "-"}, R"(["not", "a", "dictionary"])", 1, a},
        {{"sources", "import", "-"}, R"({"com.b": "https://b.example/"})", 0, ab},
        {{"sources", "remove", "com.b"}, "", 0, a},
        {{"sources", "remove", "com.b"}, "", 1, a},
        {{"sources", "import", "-"}, ab, 0, ab},
        {{"sources", "frobnicate"}, "", 2, ab},
    };
    for (const Step& step : steps) {
        std::string trace;
        for (const auto& argument : step.arguments) {
            trace += argument + " ";
        }
        SCOPED_TRACE(trace + step.input);
        const ProcessResult run = cli(tree, step.arguments, step.input);
        EXPECT_EQ(run.exitStatus, step.status) << run.err;
        if (step.status != 0) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
        EXPECT_EQ(cli(tree, {"sources", "list"}).out, step.out);
    }
    // Export is what import reads, and the window's store sees the same assignments.
    EXPECT_EQ(cli(tree, {"sources", "export"}).out, ab);
    useSettingsFolder(tree.path("config"));
    const SettingsStore store;
    EXPECT_EQ(ManufacturerPreferences::loadSources(store),
              (SourceOverrides{{"com.a", "https://a.example/support"}, {"com.b", "https://b.example/"}}));
}

TEST(ReportCommand, ScanThenReportEqualsTheScanInEveryFormat)
{
    TempTree tree;
    tree.dir("home");
    const ProcessResult json = cli(tree, {"scan", "--no-default-roots", "--no-progress", "--format", "json", kSamples});
    ASSERT_EQ(json.exitStatus, 0) << json.err;
    for (const char* format : {"json", "csv", "table"}) {
        SCOPED_TRACE(format);
        // The JSON form holds the time of its scan: printed again, it is the first scan's report unchanged.
        const ProcessResult direct =
            std::string_view(format) == "json"
                ? json
                : cli(tree, {"scan", "--no-default-roots", "--no-progress", "--format", format, kSamples});
        const ProcessResult again = cli(tree, {"report", "--format", format}, json.out);
        EXPECT_EQ(again.exitStatus, 0) << again.err;
        EXPECT_EQ(again.out, direct.out);
        EXPECT_EQ(again.err, direct.err);
    }
    // From a file, into a file.
    const std::string saved = tree.file("report.json", json.out);
    const ProcessResult toFile = cli(tree, {"report", saved, "--format", "csv", "--output", tree.path("out.csv")});
    EXPECT_EQ(toFile.exitStatus, 0) << toFile.err;
    EXPECT_EQ(readFile(tree.path("out.csv")),
              cli(tree, {"scan", "--no-default-roots", "--no-progress", "--format", "csv", kSamples}).out);
}

TEST(ReportCommand, MalformedReportsAreOneLineAndNoFile)
{
    TempTree tree;
    tree.dir("home");
    const std::string valid =
        cli(tree, {"scan", "--no-default-roots", "--no-progress", "--format", "json", kSamples}).out;
    struct Case {
        const char* name;
        std::string input;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "empty, not a report"},
        {"truncated", valid.substr(0, valid.size() / 2), "not JSON, or cut short"},
        {"not an object", "[1, 2]", "not a report: the top level is no object"},
        {"foreign", R"({"items": []})", "report.apps is missing or not a list"},
        {"wrong type", R"({"apps": [{"name": 7}], "warnings": [], "cancelled": false})",
         "apps[0].name is missing or not a text"},
        {"unknown kind",
         R"({"apps": [{"name": "a", "version": "1", "path": "/a", "status": "Unklar", "components": [],)"
         R"( "architectures": "", "bundleIdentifier": "", "kind": "Toaster", "vendorFinding": null}],)"
         R"( "warnings": [], "cancelled": false})",
         "apps[0].kind 'Toaster' is not a known kind"},
        {"deep", std::string(5000, '[') + std::string(5000, ']'), "nested deeper than a report is"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessResult run = cli(tree, {"report", "--format", "csv", "--output", tree.path("out.csv")}, c.input);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(run.err, std::string("kelvara-cli: standard input: ") + c.message + "\n");
        EXPECT_FALSE(std::filesystem::exists(tree.path("out.csv")));
    }
}

TEST(ReportFilters, TheWindowsDefinitionOnScanAndReport)
{
    TempTree tree;
    tree.dir("home");
    for (const char* name : {"Studio/Café.dylib", "Studio/Cafe.dylib", "Other/Tool.dylib"}) {
        tree.file(std::string("Root/") + name, "not a program");
    }
    const std::string root = tree.path("Root");
    const std::string json = cli(tree, {"scan", "--no-default-roots", "--no-progress", "--format", "json", root}).out;
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{}, {"Cafe", "Café", "Tool"}},
        {{"--search", "CAFE"}, {"Cafe"}}, // case is ignored, accents are not
        {{"--search", "café"}, {"Café"}},
        {{"--search", "Studio"}, {"Cafe", "Café"}}, // the path matches
        {{"--search", ""}, {"Cafe", "Café", "Tool"}},
        {{"--page", "apps"}, {}},
        {{"--page", "extensions", "--search", "tool"}, {"Tool"}},
        {{"--page", "warnings"}, {}},
        {{"--attention-only"}, {"Cafe", "Café", "Tool"}},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const auto& option : c.options) {
            trace += option + " ";
        }
        SCOPED_TRACE(trace);
        std::vector<std::string> scan = {"scan", "--no-default-roots", "--no-progress", "--format", "json", root};
        scan.insert(scan.end(), c.options.begin(), c.options.end());
        std::vector<std::string> report = {"report", "--format", "json"};
        report.insert(report.end(), c.options.begin(), c.options.end());
        for (const ProcessResult& run : {cli(tree, scan), cli(tree, report, json)}) {
            ASSERT_EQ(run.exitStatus, 0) << run.err;
            std::vector<std::string> names;
            const auto listed = nlohmann::json::parse(run.out);
            for (const auto& app : listed.at("apps")) {
                names.push_back(app.at("name"));
            }
            EXPECT_EQ(names, c.names);
        }
    }
    // The bundle identifier is not searched.
    const ProcessResult samples = cli(
        tree, {"scan", "--no-default-roots", "--no-progress", "--format", "json", "--search", "com.example", kSamples});
    EXPECT_TRUE(nlohmann::json::parse(samples.out).at("apps").empty());
}

TEST(ReportFilters, FailOnGivesStatusThreeAfterTheWholeReport)
{
    TempTree tree;
    tree.dir("home");
    struct Case {
        std::vector<std::string> options;
        int status;
    };
    const Case cases[] = {
        {{}, 0},
        {{"--fail-on", "warning"}, 3},
        {{"--fail-on", "attention"}, 3},
        {{"--fail-on", "warning", "--search", "Native Editor"}, 0}, // only listed entries count
        {{"--fail-on", "attention", "--search", "Native Editor"}, 3},
        {{"--fail-on", "never"}, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> scan = {"scan", "--no-default-roots", "--no-progress", "--format", "json", kSamples};
        scan.insert(scan.end(), c.options.begin(), c.options.end());
        const ProcessResult run = cli(tree, scan);
        EXPECT_EQ(run.exitStatus, c.status) << run.err;
        if (c.status == 3) {
            EXPECT_TRUE(nlohmann::json::accept(run.out));
        }
    }
}

TEST(VolumeScan, LocationsAndRulesInsideTheVolume)
{
    TempTree tree;
    tree.dir("home");
    for (const char* bundle : {"Vol/Library/Audio/Plug-Ins/Components/SysSynth.component",
                               "Vol/Users/alice/Library/Audio/Plug-Ins/VST3/AliceFx.vst3",
                               "Vol/Users/bob/Applications/BobApp.app", "Vol/Users/Shared/Tools/SharedTool.app",
                               // A personal folder of the volume's system: never read.
                               "Vol/Users/Shared/Documents/Secret.app",
                               // Reached only through links that point out of the volume.
                               "Outside/Components/Escaped.component", "Outside/Apps/Escaped.app"}) {
        tree.file(std::string(bundle) + "/Contents/MacOS/Main", "not a program");
    }
    tree.symlink("Vol/Users/bob/Library/Audio/Plug-Ins/Components", tree.path("Outside/Components"));
    tree.symlink("Vol/Users/alice/Applications", tree.path("Outside/Apps"));
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {{}, {"AliceFx", "BobApp", "SysSynth"}},
        {{"--whole-mac"}, {"AliceFx", "BobApp", "SharedTool", "SysSynth"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"scan",          "--volume", tree.path("Vol"),
                                              "--no-progress", "--format", "json"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const ProcessResult run = cli(tree, arguments);
        ASSERT_EQ(run.exitStatus, 0) << run.err;
        const auto report = nlohmann::json::parse(run.out);
        std::vector<std::string> names;
        for (const auto& app : report.at("apps")) {
            names.push_back(app.at("name"));
            EXPECT_TRUE(app.at("path").get<std::string>().starts_with(tree.path("Vol") + "/")) << app.at("path");
        }
        EXPECT_EQ(names, c.names);
    }
    const ProcessResult both = cli(tree, {"scan", "--volume", tree.path("Vol"), "--home", tree.path("home")});
    EXPECT_EQ(both.exitStatus, 2);
}

// Validates `instance` against the schema file with Python's jsonschema; empty when it conforms.
std::string schemaErrors(const TempTree& tree, const std::string& schema, const std::string& instance)
{
    const std::string file = tree.file("instance.json", instance);
    const ProcessResult run =
        runProcess({"/usr/bin/python3", "-c",
                    "import json, sys, jsonschema\n"
                    "schema = json.load(open(sys.argv[1]))\n"
                    "jsonschema.Draft202012Validator.check_schema(schema)\n"
                    "errors = [e.message for e in "
                    "jsonschema.Draft202012Validator(schema).iter_errors(json.load(open(sys.argv[2])))]\n"
                    "print('\\n'.join(errors), end='')\n",
                    std::string(KELVARA_SOURCE_DIR) + "/schemas/" + schema, file});
    return run.exitStatus == 0 ? run.out : "validator failed: " + run.err;
}

TEST(ReportSchema, RealOutputConformsToTheSchemas)
{
    if (runProcess({"/usr/bin/python3", "-c", "import jsonschema"}).exitStatus != 0) {
        GTEST_SKIP() << "Python's jsonschema (python3-jsonschema) is not installed";
    }
    TempTree tree;
    tree.dir("home");
    const ProcessResult checked =
        cli(tree, {"scan", "--no-default-roots", "--no-progress", "--check-vendors", "--format", "json", kSamples});
    ASSERT_EQ(checked.exitStatus, 0) << checked.err;
    EXPECT_EQ(schemaErrors(tree, "report.schema.json", checked.out), "");
    EXPECT_FALSE(nlohmann::json::parse(checked.out).at("apps").at(0).at("vendorFinding").is_null());
    const ProcessResult plain =
        cli(tree, {"scan", "--no-default-roots", "--no-progress", "--format", "json", kSamples});
    EXPECT_EQ(schemaErrors(tree, "report.schema.json", plain.out), "");
    EXPECT_NE(schemaErrors(tree, "report.schema.json", R"({"apps": [{}], "warnings": [], "cancelled": false})"), "");

    ASSERT_EQ(cli(tree, {"sources", "set", "com.example.tool", "https://vendor.example/support"}).exitStatus, 0);
    EXPECT_EQ(schemaErrors(tree, "sources.schema.json", cli(tree, {"sources", "export"}).out), "");
    EXPECT_NE(schemaErrors(tree, "sources.schema.json", R"({"com.example.tool": "ftp://vendor.example/"})"), "");
}

// The schemas are the one statement of what report and sources import accept: each document is accepted by
// both or refused by both.
TEST(ReportSchema, TheCommandsAcceptWhatTheSchemasAccept)
{
    if (runProcess({"/usr/bin/python3", "-c", "import jsonschema"}).exitStatus != 0) {
        GTEST_SKIP() << "Python's jsonschema (python3-jsonschema) is not installed";
    }
    TempTree tree;
    tree.dir("home");
    const auto written = nlohmann::json::parse(R"({"kelvaraVersion": "0.1.0", "scannedAt": "2025-05-06T07:08:09Z",
        "machine": {"name": "Studio", "system": "macOS 15.1", "architecture": "arm64"},
        "apps": [{"name": "Isle", "version": "1.0",
        "path": "/Applications/Isle.app", "status": "Nur Intel", "components": ["Contents/Resources/isle-real"],
        "architectures": "x86_64", "bundleIdentifier": "com.example.isle", "kind": "Programm", "hasWarning": true,
        "needsAttention": true, "assessment": "text", "vendorFinding": {"status": "Textfund: kompatibel",
        "source": "https://vendor.example/", "checkedAt": "2025-05-06T07:08:09Z", "evidence": "", "note": ""}}],
        "warnings": ["/Library/Locked"], "cancelled": false,
        "vendorCheck": {"cancelled": false, "checked": 1, "total": 1}})");
    struct ReportCase {
        const char* name;
        const char* pointer; // where the written report is changed; empty: unchanged
        const char* value;   // the JSON put there; null removes it
        bool accepted;
    };
    const ReportCase reports[] = {
        {"as written", "", nullptr, true},
        {"flag as text", "/apps/0/hasWarning", R"("yes")", false},
        {"unknown status", "/apps/0/status", R"("Nur ARM")", false},
        {"unknown kind", "/apps/0/kind", R"("Toaster")", false},
        {"extra key in an entry", "/apps/0/comment", R"("x")", false},
        {"extra key at the top", "/comment", R"("x")", false},
        {"extra key in a finding", "/apps/0/vendorFinding/extra", "1", false},
        {"extra key in the check", "/vendorCheck/extra", "1", false},
        {"no assessment", "/apps/0/assessment", nullptr, false},
        {"no flag", "/apps/0/needsAttention", nullptr, false},
        {"component not a text", "/apps/0/components/0", "1", false},
        {"no finding", "/apps/0/vendorFinding", "null", true},
        {"finding status unknown", "/apps/0/vendorFinding/status", R"("Bogus")", false},
        {"finding not checked", "/apps/0/vendorFinding/status", R"("Nicht geprüft")", true},
        {"finding as a list", "/apps/0/vendorFinding", "[]", false},
        {"date out of range", "/apps/0/vendorFinding/checkedAt", R"("2025-13-45T99:99:99Z")", false},
        {"no such day", "/apps/0/vendorFinding/checkedAt", R"("2025-02-29T00:00:00Z")", false},
        {"century not leap", "/apps/0/vendorFinding/checkedAt", R"("2200-02-29T00:00:00Z")", false},
        {"leap day, leap second, offset", "/apps/0/vendorFinding/checkedAt", R"("2000-02-29t23:59:60.25+02:00")", true},
        {"lower-case zone", "/apps/0/vendorFinding/checkedAt", R"("2024-02-29T12:00:00z")", true},
        {"line break after", "/apps/0/vendorFinding/checkedAt", R"("2025-05-06T07:08:09Z\n")", false},
        {"no zone", "/apps/0/vendorFinding/checkedAt", R"("2025-05-06T07:08:09")", false},
        {"first year", "/apps/0/vendorFinding/checkedAt", R"("1678-01-01T00:00:00+23:59")", true},
        {"last year", "/apps/0/vendorFinding/checkedAt", R"("2261-12-31T23:59:59-23:59")", true},
        {"before the clock", "/apps/0/vendorFinding/checkedAt", R"("1677-12-30T23:59:59Z")", false},
        {"where an offset moves the last year", "/apps/0/vendorFinding/checkedAt", R"("2262-01-01T23:59:00Z")", true},
        {"the day after with an offset", "/apps/0/vendorFinding/checkedAt", R"("2262-01-01T00:00:00+00:00")", false},
        {"after the clock", "/apps/0/vendorFinding/checkedAt", R"("9999-12-31T23:59:59Z")", false},
        {"count written as a decimal", "/vendorCheck/checked", "1.0", true},
        {"count with a fraction", "/vendorCheck/checked", "1.5", false},
        {"negative count", "/vendorCheck/total", "-1", false},
        {"count beyond exact numbers", "/vendorCheck/total", "9007199254740992", false},
        {"no check", "/vendorCheck", nullptr, true},
        {"warning not a text", "/warnings/0", "false", false},
        {"machine without the scan time", "/scannedAt", nullptr, false},
        {"scan time without the version", "/kelvaraVersion", nullptr, false},
        {"version without the machine", "/machine", nullptr, false},
        {"machine as a text", "/machine", R"("Studio")", false},
        {"machine without its system", "/machine/system", nullptr, false},
        {"machine name not a text", "/machine/name", "1", false},
        {"extra key in the machine", "/machine/serial", R"("C02")", false},
        {"empty machine facts", "/machine", R"({"name": "", "system": "", "architecture": ""})", true},
        {"scan time with an offset", "/scannedAt", R"("2025-05-06T09:08:09+02:00")", false},
        {"scan time with a fraction", "/scannedAt", R"("2025-05-06T07:08:09.5Z")", false},
        {"scan time in lower case", "/scannedAt", R"("2025-05-06t07:08:09z")", false},
        {"scan time on a leap second", "/scannedAt", R"("2016-12-31T23:59:60Z")", false},
        {"scan time on no such day", "/scannedAt", R"("2025-02-29T07:08:09Z")", false},
        {"scan time the day before the clock", "/scannedAt", R"("1677-12-31T12:00:00Z")", true},
        {"scan time before the clock", "/scannedAt", R"("1677-12-30T12:00:00Z")", false},
        {"version not a text", "/kelvaraVersion", "1", false},
    };
    // A NUL byte ends the text for the JSON parser; no JSON text holds one.
    const std::string withNul = written.dump() + '\0' + "[]";
    EXPECT_NE(schemaErrors(tree, "report.schema.json", withNul), "");
    EXPECT_EQ(cli(tree, {"report", "--format", "json"}, withNul).exitStatus, 1);
    for (const ReportCase& c : reports) {
        SCOPED_TRACE(c.name);
        nlohmann::json document = written;
        if (*c.pointer != '\0') {
            const nlohmann::json::json_pointer at(c.pointer);
            if (c.value == nullptr) {
                document[at.parent_pointer()].erase(at.back());
            } else {
                document[at] = nlohmann::json::parse(c.value);
            }
        }
        const std::string text = document.dump();
        EXPECT_EQ(schemaErrors(tree, "report.schema.json", text).empty(), c.accepted) << text;
        const ProcessResult run = cli(tree, {"report", "--format", "json"}, text);
        EXPECT_EQ(run.exitStatus, c.accepted ? 0 : 1) << run.err;
    }

    // A report written before reports named their machine: read, and printed again without those keys.
    nlohmann::json old = written;
    for (const char* key : {"kelvaraVersion", "scannedAt", "machine"}) {
        old.erase(key);
    }
    EXPECT_EQ(schemaErrors(tree, "report.schema.json", old.dump()), "");
    const ProcessResult oldAgain = cli(tree, {"report", "--format", "json"}, old.dump());
    EXPECT_EQ(oldAgain.exitStatus, 0) << oldAgain.err;
    const auto oldOut = nlohmann::ordered_json::parse(oldAgain.out);
    EXPECT_EQ(oldOut.begin().key(), "apps");
    EXPECT_FALSE(oldOut.contains("machine"));
    const ProcessResult newAgain = cli(tree, {"report", "--format", "json"}, written.dump());
    const auto newOut = nlohmann::ordered_json::parse(newAgain.out);
    std::vector<std::string> keys;
    for (auto it = newOut.begin(); it != newOut.end(); ++it) {
        keys.push_back(it.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"kelvaraVersion", "scannedAt", "machine", "apps", "warnings",
                                              "cancelled", "vendorCheck"}));
    for (const char* key : {"kelvaraVersion", "scannedAt", "machine"}) {
        EXPECT_EQ(nlohmann::json(newOut.at(key)), written.at(key)) << key;
    }

    struct SourcesCase {
        std::string document;
        bool accepted;
    };
    const SourcesCase sources[] = {
        {R"({"com.a": "https://a.example/support"})", true},
        {R"({"com.a": " \tHTTPS://a.example:8443/x?y=1#z\n"})", true},
        {R"({"com.a": "https://[::1]:8443/"})", true},
        {R"({"/Applications/Tool.app": "https://a.example"})", true},
        {R"({"com.a": "https://user@a.example/"})", false},
        {R"({"com.a": "https://user:secret@a.example/"})", false},
        {R"({"com.a": "https://@a.example/"})", false},
        {R"({"com.a": "https://a example/"})", false},
        {R"({"com.a": "https://a.example /x"})", false},
        {R"({"com.a": "https:///path"})", false},
        {R"({"com.a": "https://"})", false},
        {R"({"com.a": "https://:8443/"})", false},
        {R"({"com.a": "http://a.example/"})", false},
        {R"({"com.a": "a.example/support"})", false},
        {R"({"": "https://a.example/"})", false},
        {R"({"com.a": 5})", false},
        {R"(["https://a.example/"])", false},
        {std::string(R"({"com.a": "https://a.example/"})") + '\0' + "[]", false},
        // The longest address, in characters (the "ä" is two bytes), with and without white space around it.
        {R"({"com.a": "https://ä.example/)" + std::string(7982, 'a') + R"("})", true},
        {R"({"com.a": " https://ä.example/)" + std::string(7982, 'a') + R"(\n"})", true},
        {R"({"com.a": "https://ä.example/)" + std::string(7983, 'a') + R"("})", false},
    };
    for (const SourcesCase& c : sources) {
        SCOPED_TRACE(c.document);
        EXPECT_EQ(schemaErrors(tree, "sources.schema.json", c.document).empty(), c.accepted);
        const ProcessResult run = cli(tree, {"sources", "import"}, c.document);
        EXPECT_EQ(run.exitStatus, c.accepted ? 0 : 1) << run.err;
    }
}

} // namespace
