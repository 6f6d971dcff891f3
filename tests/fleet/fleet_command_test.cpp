// kelvara-cli fleet as scripts use it: several adds at once into one store, bad input and stores that refuse,
// on both engines.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/fleet/fleet_reports.h"
#include "tests/fleet/store_targets.h"
#include "tests/support/postgres_server.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_tree.h"

namespace {

ProcessResult fleet(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), {KELVARA_CLI_PATH, "fleet"});
    return runProcess(arguments);
}

std::size_t lines(const std::string& text)
{
    return std::size_t(std::count(text.begin(), text.end(), '\n'));
}

// The writing end of a pipe once a reader has opened it, or -1 if none does within seconds: an add that
// failed before opening it must fail the test, not leave it waiting for good.
int openedForWriting(const std::string& pipe)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

// Each process adds every report, each in another order: every report is still counted once.
TEST(FleetCommand, FourAddsAtOnceCountEveryReportOnce)
{
    TempTree tree;
    constexpr int kMachines = 40;
    std::vector<std::string> files;
    for (int i = 0; i < kMachines; ++i) {
        files.push_back(tree.file("reports/m" + std::to_string(i) + ".json",
                                  FleetReports::report("m" + std::to_string(i), "2025-03-01T00:00:00Z",
                                                       {FleetReports::app("Common", "1", "com.common",
                                                                          i % 2 == 0 ? "Nur Intel" : "Universal"),
                                                        FleetReports::app("Own " + std::to_string(i), "1",
                                                                          "com.own" + std::to_string(i),
                                                                          "Apple Silicon")})));
    }
    for (const std::string& target : storeTargets(tree)) {
        SCOPED_TRACE(target);
        std::vector<std::unique_ptr<ChildProcess>> adds;
        for (int p = 0; p < 4; ++p) {
            std::vector<std::string> arguments = {KELVARA_CLI_PATH, "fleet", "add", "--db", target};
            std::vector<std::string> order = files;
            std::rotate(order.begin(), order.begin() + p * kMachines / 4, order.end());
            if (p % 2 == 1) {
                std::reverse(order.begin(), order.end());
            }
            arguments.insert(arguments.end(), order.begin(), order.end());
            adds.push_back(std::make_unique<ChildProcess>(arguments));
        }
        for (auto& add : adds) {
            const ProcessResult done = add->finish();
            EXPECT_EQ(done.exitStatus, 0) << done.err;
        }
        const ProcessResult summary = fleet({"summary", "--db", target, "--format", "json"});
        ASSERT_EQ(summary.exitStatus, 0) << summary.err;
        const auto json = nlohmann::json::parse(summary.out);
        EXPECT_EQ(json.at("machines"), kMachines);
        EXPECT_EQ(json.at("blocked"), kMachines / 2);
        ASSERT_EQ(json.at("software").size(), std::size_t(kMachines + 1));
        EXPECT_EQ(json.at("software")[0].at("identity"), "com.common");
        EXPECT_EQ(json.at("software")[0].at("machines"), kMachines);
        EXPECT_EQ(json.at("software")[0].at("blockedMachines"), kMachines / 2);
        const auto machines = nlohmann::json::parse(fleet({"machines", "--db", target, "--format", "json"}).out);
        ASSERT_EQ(machines.at("machines").size(), std::size_t(kMachines));
        for (const auto& machine : machines.at("machines")) {
            EXPECT_EQ(machine.at("reports"), 1) << machine.at("name");
        }
    }
}

// A report cut off by the end of its writer, halfway through: nothing of it is stored, and the store takes the
// next writer at once.
TEST(FleetCommand, AnInterruptedAddLeavesNothingBehind)
{
    TempTree tree;
    const std::string report = FleetReports::report("Cut", "2025-01-01T00:00:00Z",
                                                    {FleetReports::app("Legacy Tool", "1.0", "com.a", "Nur Intel")});
    const std::string next = tree.file("next.json", FleetReports::report("Next", "2025-01-01T00:00:00Z", {}));
    const std::string pipe = tree.path("report.pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& target : storeTargets(tree)) {
        SCOPED_TRACE(target);
        ChildProcess add({KELVARA_CLI_PATH, "fleet", "add", "--db", target, pipe});
        {
            const int writer = openedForWriting(pipe);
            ASSERT_GE(writer, 0) << "the add never opened the pipe";
            const std::string half = report.substr(0, report.size() / 2);
            EXPECT_EQ(::write(writer, half.data(), half.size()), ssize_t(half.size()));
            // The add is now inside its transaction, waiting for the rest.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            add.signal(SIGKILL);
            ::close(writer);
        }
        EXPECT_EQ(add.finish().exitStatus, -1);
        const ProcessResult again = fleet({"add", "--db", target, next});
        EXPECT_EQ(again.exitStatus, 0) << again.err;
        const auto machines = nlohmann::json::parse(fleet({"machines", "--db", target, "--format", "json"}).out);
        ASSERT_EQ(machines.at("machines").size(), 1u);
        EXPECT_EQ(machines.at("machines")[0].at("name"), "Next");
        const auto summary = nlohmann::json::parse(fleet({"summary", "--db", target, "--format", "json"}).out);
        EXPECT_EQ(summary.at("software").size(), 0u);
    }
}

TEST(FleetCommand, MalformedReportsAreNamedAndSkipped)
{
    TempTree tree;
    const std::string good1 = tree.file("a.json", FleetReports::report("A", "2025-01-01T00:00:00Z", {}));
    const std::string bad = tree.file("broken.json", "{\"apps\": [");
    const std::string good2 = tree.file("b.json", FleetReports::report("", "", {}));
    for (const std::string& target : storeTargets(tree)) {
        SCOPED_TRACE(target);
        const ProcessResult run = fleet({"add", "--db", target, good1, bad, tree.path("absent.json"), good2});
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(lines(run.err), 2u) << run.err;
        EXPECT_NE(run.err.find("broken.json: not JSON, or cut short"), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("absent.json"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "2 reports added, 2 skipped\n");
        // A report without a machine is the file's machine.
        const auto machines = nlohmann::json::parse(fleet({"machines", "--db", target, "--format", "json"}).out);
        ASSERT_EQ(machines.at("machines").size(), 2u);
        EXPECT_EQ(machines.at("machines")[1].at("name"), "b");
    }
}

// Changes a SQLite store behind the program's back.
void alter(const std::string& file, const char* statement)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "kelvara-test-alter");
        db.setDatabaseName(QString::fromStdString(file));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(statement));
        db.close();
    }
    QSqlDatabase::removeDatabase("kelvara-test-alter");
}

TEST(FleetCommand, StoresThatRefuseAreOneLineAndUntouched)
{
    TempTree tree;
    const std::string report = tree.file("a.json", FleetReports::report("A", "2025-01-01T00:00:00Z", {}));
    const std::string newer = tree.path("newer.sqlite");
    ASSERT_EQ(fleet({"add", "--db", newer, report}).exitStatus, 0);
    alter(newer, "UPDATE fleet_schema SET version = 99");
    const std::string damaged = tree.path("damaged.sqlite");
    ASSERT_EQ(fleet({"add", "--db", damaged, report}).exitStatus, 0);
    alter(damaged, "DROP TABLE fleet_kinds");
    const std::string other = tree.path("other.sqlite");
    alter(other, "CREATE TABLE notes (text TEXT)");
    const std::string text = tree.file("notes.txt", "not a database at all\n");
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        const char* says;
    };
    const Case cases[] = {
        {"newer store, add", {"add", "--db", newer, report}, "newer kelvara-cli (store version 99"},
        {"newer store, summary", {"summary", "--db", newer}, "newer kelvara-cli"},
        {"missing table", {"summary", "--db", damaged}, "the table fleet_kinds is missing"},
        {"someone else's database", {"add", "--db", other, report}, "is not a fleet store: it holds other tables"},
        {"a text file", {"add", "--db", text, report}, "is not a fleet store (not a database file)"},
        {"no store yet", {"machines", "--db", tree.path("none.sqlite")}, "no fleet store at"},
        {"no server", {"add", "--db", "postgresql://ops:hunter2@/fleet?host=" + tree.dir("no-server"), report},
         "postgresql://ops:***@/fleet?host="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string before = fileBytes(c.arguments[2]);
        const ProcessResult run = fleet(c.arguments);
        EXPECT_EQ(run.exitStatus, 1);
        EXPECT_EQ(lines(run.err), 1u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("hunter2"), std::string::npos) << run.err;
        EXPECT_TRUE(fileBytes(c.arguments[2]) == before) << "the store changed";
    }
    EXPECT_FALSE(std::filesystem::exists(tree.path("none.sqlite")));
}

TEST(FleetCommand, UsageErrors)
{
    TempTree tree;
    const std::vector<std::string> cases[] = {
        {},
        {"frobnicate"},
        {"summary", "--top", "x"},
        {"summary", "--top"},
        {"machines", "--format", "html"},
        {"remove"},
        {"remove", "a", "b"},
        {"add", "--format", "json"},
        {"summary", "extra"},
    };
    for (const auto& arguments : cases) {
        std::vector<std::string> withDb = arguments;
        withDb.insert(withDb.end(), {"--db", tree.path("s.sqlite")});
        const ProcessResult run = fleet(withDb);
        EXPECT_EQ(run.exitStatus, 2) << run.err;
        EXPECT_EQ(lines(run.err), 1u) << run.err;
    }
}

TEST(FleetCommand, HtmlIsOnePageWithNothingFromElsewhere)
{
    TempTree tree;
    const std::string report = tree.file("a.json", FleetReports::report("A", "2025-01-01T00:00:00Z",
        {FleetReports::app("<script>alert(1)</script>", "1", "com.x", "Nur Intel")}));
    ASSERT_EQ(fleet({"add", "--db", tree.path("s.sqlite"), report}).exitStatus, 0);
    const ProcessResult run =
        fleet({"summary", "--db", tree.path("s.sqlite"), "--format", "html", "--output", tree.path("s.html")});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    const std::string page = fileBytes(tree.path("s.html"));
    for (const char* outside : {"<script", "<link", "src=", "url(", "@import", "href="}) {
        EXPECT_EQ(page.find(outside), std::string::npos) << outside;
    }
    EXPECT_NE(page.find("&lt;script&gt;alert(1)&lt;/script&gt;"), std::string::npos);
    EXPECT_NE(page.find("<svg"), std::string::npos);
    EXPECT_NE(page.find("prefers-color-scheme: dark"), std::string::npos);
}

} // namespace
