// The fleet store on both engines: a table of reports with the summary they give, bad input, stores that are
// no store, and texts from reports that try to be markup or SQL.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include "fleet/fleet_store.h"
#include "fleet/summary_html.h"
#include "fleet/summary_json.h"
#include "tests/fleet/fleet_reports.h"
#include "tests/fleet/store_targets.h"
#include "tests/support/postgres_server.h"
#include "tests/support/temp_tree.h"
#include "tests/support/unprivileged.h"

namespace {

std::unique_ptr<FleetStore> openStore(const std::string& text, FleetStore::Opening opening)
{
    auto target = FleetTarget::parse(text);
    EXPECT_TRUE(std::holds_alternative<FleetTarget>(target));
    auto opened = FleetStore::open(std::get<FleetTarget>(target), opening);
    if (auto* error = std::get_if<std::string>(&opened)) {
        ADD_FAILURE() << *error;
        return nullptr;
    }
    return std::move(std::get<std::unique_ptr<FleetStore>>(opened));
}

AddOutcome add(FleetStore& store, const std::string& text)
{
    std::optional<ReportInput> input = ReportInput{.bytes = std::make_unique<std::stringbuf>(text),
                                                   .name = {},
                                                   .fallbacks = {.machine = {}, .scannedAt = {}},
                                                   .error = {}};
    AddOutcome outcome;
    store.add([&] { return std::exchange(input, std::nullopt); },
              [&](const AddOutcome& heard) {
                  outcome = heard;
                  return true;
              });
    return outcome;
}

TEST(FleetStore, ReportsToSummaryTable)
{
    TempTree tree;
    const std::string m1 = FleetReports::report("M1", "2025-01-01T10:00:00Z",
        {FleetReports::app("Legacy Tool", "1.0", "com.a", "Nur Intel", "Programm",
                           FleetReports::finding("Textfund: kompatibel", "2025-01-03T00:00:00Z")),
         FleetReports::app("Editor", "2.0", "com.b", "Apple Silicon")});
    const std::string m2 = FleetReports::report("M2", "2025-01-02T10:00:00Z",
        {FleetReports::app("Legacy Tool", "1.1", "com.a", "Nur Intel", "Programm",
                           FleetReports::finding("Textfund: läuft nicht", "2025-01-05T00:00:00Z")),
         FleetReports::app("Editor", "2.0", "com.b", "Apple Silicon"),
         FleetReports::app("Editor Beta", "2.1", "com.b", "Universal"),
         FleetReports::app("libx", "", "", "Universal", "Native Bibliothek")});
    const std::string m3Old = FleetReports::report("M3", "2025-01-01T10:00:00Z",
        {FleetReports::app("Legacy Tool", "1.0", "com.a", "Nur Intel")});
    const std::string m3New = FleetReports::report("M3", "2025-02-01T10:00:00Z",
        {FleetReports::app("Editor", "2.0", "com.b", "Apple Silicon")});
    const std::string m4Unnamed = FleetReports::report("", "2025-02-01T10:00:00Z", {});
    const std::string malformed = m1.substr(0, m1.size() / 2);
    const std::string m2Older = FleetReports::report("M2", "2024-12-01T10:00:00Z",
        {FleetReports::app("Legacy Tool", "0.9", "com.a", "Nur Intel")});
    struct Step {
        const char* name;
        std::string report;
        AddOutcome::Result result;
        bool settle = false; // bring the counts up to date afterwards
    };
    const Step steps[] = {
        {"machine with a warning", m1, AddOutcome::Result::added},
        {"an old report, counted", m3Old, AddOutcome::Result::added, true},
        {"the same app in two versions, one without identifier", m2, AddOutcome::Result::added},
        {"a newer report replaces a counted one", m3New, AddOutcome::Result::added},
        {"an older report after a newer one: history only", m2Older, AddOutcome::Result::added},
        {"the same report twice", m1, AddOutcome::Result::alreadyStored},
        {"a malformed one among good ones", malformed, AddOutcome::Result::malformed},
        {"a report with an unknown status", FleetReports::report("M9", "2025-01-01T00:00:00Z",
                                                                {FleetReports::app("X", "1", "x", "Nur ARM")}),
         AddOutcome::Result::malformed},
        {"no machine name and no fallback", m4Unnamed, AddOutcome::Result::malformed},
    };
    const FleetSummary expected{
        .machines = 3,
        .ready = 1,
        .blocked = 2,
        .software = {{.identity = "com.a",
                      .name = "Legacy Tool",
                      .kind = "Programm",
                      .machines = 2,
                      .blockedMachines = 2,
                      .attentionMachines = 2,
                      .versions = {{"1.0", 1}, {"1.1", 1}},
                      .statuses = {{"Nur Intel", 2}},
                      .vendorStatus = "Textfund: läuft nicht"},
                     {.identity = "com.b",
                      .name = "Editor",
                      .kind = "Programm",
                      .machines = 3,
                      .blockedMachines = 0,
                      .attentionMachines = 3,
                      .versions = {{"2.0", 3}, {"2.1", 1}},
                      .statuses = {{"Apple Silicon", 3}, {"Universal", 1}},
                      .vendorStatus = std::nullopt},
                     {.identity = "Native Bibliothek:libx",
                      .name = "libx",
                      .kind = "Native Bibliothek",
                      .machines = 1,
                      .blockedMachines = 0,
                      .attentionMachines = 1,
                      .versions = {{"", 1}},
                      .statuses = {{"Universal", 1}},
                      .vendorStatus = std::nullopt}},
    };
    for (const std::string& target : storeTargets(tree)) {
        SCOPED_TRACE(target);
        const auto store = openStore(target, FleetStore::Opening::createIfMissing);
        ASSERT_NE(store, nullptr);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.name);
            const AddOutcome outcome = add(*store, step.report);
            EXPECT_EQ(outcome.result, step.result) << outcome.message;
            if (step.settle) {
                EXPECT_EQ(store->settle(), "");
            }
        }
        const auto summary = store->summary(std::nullopt);
        ASSERT_TRUE(std::holds_alternative<FleetSummary>(summary)) << std::get<std::string>(summary);
        EXPECT_EQ(SummaryJson::summary(std::get<FleetSummary>(summary)), SummaryJson::summary(expected));
        const auto top = store->summary(1);
        ASSERT_TRUE(std::holds_alternative<FleetSummary>(top));
        EXPECT_EQ(std::get<FleetSummary>(top).software.size(), 1u);

        const auto machines = store->machines();
        ASSERT_TRUE(std::holds_alternative<std::vector<FleetMachine>>(machines));
        std::vector<std::string> listed;
        for (const FleetMachine& machine : std::get<std::vector<FleetMachine>>(machines)) {
            listed.push_back(machine.name + " " + std::to_string(machine.entries) + "/" +
                             std::to_string(machine.warnings) + "/" + std::to_string(machine.reports));
        }
        EXPECT_EQ(listed, (std::vector<std::string>{"M1 2/1/1", "M2 4/1/2", "M3 1/0/2"}));

        // Removing a machine takes its counts away with it; the rest stays as it was.
        const auto removed = store->remove("M2");
        ASSERT_TRUE(std::holds_alternative<std::size_t>(removed));
        EXPECT_EQ(std::get<std::size_t>(removed), 2u);
        const auto after = store->summary(std::nullopt);
        ASSERT_TRUE(std::holds_alternative<FleetSummary>(after));
        const FleetSummary& left = std::get<FleetSummary>(after);
        EXPECT_EQ(left.machines, 2u);
        EXPECT_EQ(left.blocked, 1u);
        ASSERT_EQ(left.software.size(), 2u);
        EXPECT_EQ(left.software[0].identity, "com.a");
        EXPECT_EQ(left.software[0].vendorStatus, "Textfund: kompatibel");
        EXPECT_EQ(left.software[1].versions, (std::vector<MachineCount>{{"2.0", 2}}));
        EXPECT_EQ(std::get<std::size_t>(store->remove("M2")), 0u);
    }
}

// A store counts what it adds as the reports stream past, unless something changed under it before it settled:
// a report of its own batch replaced, by itself or by another writer, or settled by another writer. Whichever
// way, the summary is that of the current reports alone.
TEST(FleetStore, CountsFollowTheCurrentReportsWhoeverAddsAndSettles)
{
    using FleetReports::app;
    const std::string m1Old = FleetReports::report("M1", "2025-01-01T00:00:00Z",
        {app("Legacy Tool", "1.0", "com.a", "Nur Intel")});
    const std::string m1New = FleetReports::report("M1", "2025-02-01T00:00:00Z",
        {app("Editor", "2.0", "com.b", "Apple Silicon"), app("Editor", "2.1", "com.b", "Universal")});
    const std::string m2 = FleetReports::report("M2", "2025-01-01T00:00:00Z",
        {app("Legacy Tool", "1.1", "com.a", "Nur Intel",  "Programm",
             FleetReports::finding("Textfund: läuft nicht", "2025-01-05T00:00:00Z"))});
    const std::string m3Old = FleetReports::report("M3", "2025-01-01T00:00:00Z",
        {app("Legacy Tool", "1.0", "com.a", "Nur Intel"), app("Only Here", "1", "com.c", "Unklar")});
    const std::string m3New = FleetReports::report("M3", "2025-03-01T00:00:00Z",
        {app("Editor", "2.0", "com.b", "Apple Silicon")});
    const std::string m4 = FleetReports::report("M4", "2025-01-01T00:00:00Z",
        {app("Gone", "1", "com.gone", "Nur Intel"), app("Never Listed", "1", "com.never", "Nur Intel")});
    // Its first entry is read (and counted while adding) before the second turns out wrong.
    const std::string m4Broken = m4.substr(0, m4.find("Never Listed")) + R"(Never Listed", "status": 7}]})";
    struct Step {
        char writer; // 'a' or 'b': two connections to one store
        std::string report;
        bool settle = false;
    };
    const Step steps[] = {
        {'a', m1Old},     {'a', m1New},          // replaced in the batch that added it
        {'a', m4Broken},                         // taken back
        {'b', m2, true},                         // another writer settles everything so far
        {'a', m3Old},     {'b', m3New, true},    // replaced and settled by the other writer
        {'a', m2},                               // already stored
    };
    TempTree treeA;
    TempTree treeB;
    const auto targets = storeTargets(treeA);
    const auto references = storeTargets(treeB);
    for (std::size_t i = 0; i < targets.size(); ++i) {
        SCOPED_TRACE(targets[i]);
        const auto a = openStore(targets[i], FleetStore::Opening::createIfMissing);
        ASSERT_NE(a, nullptr);
        const auto b = openStore(targets[i], FleetStore::Opening::existing);
        ASSERT_NE(b, nullptr);
        for (const Step& step : steps) {
            FleetStore& writer = step.writer == 'a' ? *a : *b;
            add(writer, step.report);
            if (step.settle) {
                EXPECT_EQ(writer.settle(), "");
            }
        }
        const auto reference = openStore(references[i], FleetStore::Opening::createIfMissing);
        ASSERT_NE(reference, nullptr);
        for (const std::string& report : {m1New, m2, m3New}) {
            ASSERT_EQ(add(*reference, report).result, AddOutcome::Result::added);
        }
        const auto expected = reference->summary(std::nullopt);
        ASSERT_TRUE(std::holds_alternative<FleetSummary>(expected)) << std::get<std::string>(expected);
        ASSERT_EQ(std::get<FleetSummary>(expected).machines, 3u);
        for (FleetStore* store : {a.get(), b.get()}) {
            const auto summary = store->summary(std::nullopt);
            ASSERT_TRUE(std::holds_alternative<FleetSummary>(summary)) << std::get<std::string>(summary);
            EXPECT_EQ(SummaryJson::summary(std::get<FleetSummary>(summary)),
                      SummaryJson::summary(std::get<FleetSummary>(expected)));
        }
    }
}

// Names are whatever a scanned machine holds: they reach the store as values and the page as text.
// One add of many reports reads each while the one before goes in: the outcomes still come in the inputs'
// order, each problem names its input, and a stop after any outcome leaves the rest unstored.
TEST(FleetStore, ManyReportsInOneAddAreHeardInOrder)
{
    using FleetReports::app;
    const std::string m1 = FleetReports::report("M1", "2025-01-01T00:00:00Z", {app("A", "1", "com.a", "Nur Intel")});
    const std::string m2 = FleetReports::report("M2", "2025-01-01T00:00:00Z", {app("B", "1", "com.b", "Universal")});
    struct Input {
        std::string name;
        std::string text;
        std::string error;
    };
    const std::vector<Input> inputs = {
        {"m1.json", m1, ""},
        {"cut.json", m1.substr(0, m1.size() / 2), ""},
        {"big.json", m2, "big.json: larger than 256 MiB"},
        {"again.json", m1, ""},
        {"m2.json", m2, ""},
    };
    const auto feed = [&](std::size_t& given) {
        return [&]() -> std::optional<ReportInput> {
            if (given == inputs.size()) {
                return std::nullopt;
            }
            const Input& input = inputs[given++];
            return ReportInput{.bytes = std::make_unique<std::stringbuf>(input.text),
                               .name = input.name,
                               .fallbacks = {.machine = {}, .scannedAt = {}},
                               .error = [&input] { return input.error; }};
        };
    };
    TempTree tree;
    for (const std::string& target : storeTargets(tree)) {
        SCOPED_TRACE(target);
        const auto store = openStore(target, FleetStore::Opening::createIfMissing);
        ASSERT_NE(store, nullptr);
        std::size_t given = 0;
        std::vector<std::pair<AddOutcome::Result, std::string>> heard;
        store->add(feed(given), [&](const AddOutcome& outcome) {
            heard.emplace_back(outcome.result, outcome.result == AddOutcome::Result::malformed ? outcome.message
                                                                                              : outcome.machine);
            return true;
        });
        using Result = AddOutcome::Result;
        EXPECT_EQ(heard, (std::vector<std::pair<Result, std::string>>{
                             {Result::added, "M1"},
                             {Result::malformed, "cut.json: not JSON, or cut short"},
                             {Result::malformed, "big.json: larger than 256 MiB"},
                             {Result::alreadyStored, "M1"},
                             {Result::added, "M2"},
                         }));

        const auto again = openStore(target, FleetStore::Opening::existing);
        ASSERT_NE(again, nullptr);
        given = 1; // from the malformed one on
        std::size_t outcomes = 0;
        again->add(feed(given), [&](const AddOutcome&) {
            ++outcomes;
            return false;
        });
        EXPECT_EQ(outcomes, 1u);
        const auto summary = again->summary(std::nullopt);
        ASSERT_TRUE(std::holds_alternative<FleetSummary>(summary)) << std::get<std::string>(summary);
        EXPECT_EQ(std::get<FleetSummary>(summary).machines, 2u);
    }
}

// A colleague may read a store without being allowed to write it: someone else's SQLite file, a PostgreSQL role
// that may only select. The summary only reads, so they see every current report, those not yet counted
// included; their add is one line and leaves the store as it was. A SQLite store in a folder the reader cannot
// write stays unreadable (SQLite writes its shared-memory file there), and says so.
TEST(FleetStore, AReaderWithoutWriteAccessSeesEveryCurrentReport)
{
    using FleetReports::app;
    const std::string m1 =
        FleetReports::report("M1", "2025-01-01T00:00:00Z", {app("Legacy Tool", "1.0", "com.a", "Nur Intel")});
    const std::string m2 =
        FleetReports::report("M2", "2025-01-01T00:00:00Z", {app("Editor", "2.0", "com.b", "Apple Silicon")});
    const std::string m1New =
        FleetReports::report("M1", "2025-02-01T00:00:00Z", {app("Editor", "2.1", "com.b", "Universal")});
    const std::string m3 =
        FleetReports::report("M3", "2025-01-01T00:00:00Z", {app("Legacy Tool", "1.0", "com.a", "Nur Intel")});
    TempTree tree;
    const std::string folder = tree.path(); // the SQLite store's
    for (const std::string& target : storeTargets(tree)) {
        SCOPED_TRACE(target);
        {
            const auto writer = openStore(target, FleetStore::Opening::createIfMissing);
            ASSERT_NE(writer, nullptr);
            add(*writer, m1);
            add(*writer, m2);
            ASSERT_EQ(writer->settle(), "");
            ASSERT_EQ(add(*writer, m1New).result, AddOutcome::Result::added); // replaces a counted report
        }
        // What the reader does, and whether it saw what it should.
        std::string stored;
        const auto read = [&](const std::string& address) {
            const auto reader = openStore(address, FleetStore::Opening::existing);
            if (reader == nullptr) {
                return std::string("could not open");
            }
            const auto summary = reader->summary(std::nullopt);
            if (const auto* error = std::get_if<std::string>(&summary)) {
                return *error;
            }
            const FleetSummary& seen = std::get<FleetSummary>(summary);
            stored = SummaryJson::summary(seen);
            const auto machines = reader->machines();
            const AddOutcome added = add(*reader, m3);
            if (seen.machines != 2 || seen.blocked != 0 || seen.software.size() != 1 ||
                seen.software[0].versions != std::vector<MachineCount>{{"2.0", 1}, {"2.1", 1}}) {
                return "wrong summary: " + stored;
            }
            if (!std::holds_alternative<std::vector<FleetMachine>>(machines) ||
                std::get<std::vector<FleetMachine>>(machines).size() != 2) {
                return std::string("machines not listed");
            }
            if (added.result != AddOutcome::Result::storeFailed || added.message.find('\n') != std::string::npos) {
                return "add: " + added.message;
            }
            return std::string();
        };
        if (target.starts_with("postgresql://")) {
            const std::string role =
                "reader_" + target.substr(target.find("@/") + 2, target.find('?') - target.find("@/") - 2);
            ASSERT_EQ(
                PostgresServer::shared().execute(
                    target, "CREATE ROLE " + role + " LOGIN; GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + role),
                "");
            EXPECT_EQ(read("postgresql://" + role + target.substr(target.find("@/"))), "");
        } else {
            ::chmod(target.c_str(), 0644);
            ::chmod(folder.c_str(), 0777);
            openForOthers(folder);
            std::string failure;
            EXPECT_TRUE(runUnprivileged(
                [&] {
                    const std::string problem = read(target);
                    std::fprintf(stderr, "%s", problem.empty() ? "" : ("the reader: " + problem + "\n").c_str());
                    return problem.empty();
                },
                failure))
                << failure;
            // The reader's shared-memory file is gone with it; in a folder it cannot write, it cannot read.
            std::filesystem::remove(target + "-shm");
            std::filesystem::remove(target + "-wal");
            ::chmod(folder.c_str(), 0755);
            EXPECT_TRUE(runUnprivileged(
                [&] {
                    auto opened = FleetStore::open(std::get<FleetTarget>(FleetTarget::parse(target)),
                                                   FleetStore::Opening::existing);
                    const auto* error = std::get_if<std::string>(&opened);
                    return error && *error == target + " cannot be read without write access to its folder, where "
                                                       "SQLite keeps the store's shared-memory file";
                },
                failure))
                << failure;
        }
        const auto writer = openStore(target, FleetStore::Opening::existing);
        ASSERT_NE(writer, nullptr);
        ASSERT_EQ(writer->settle(), "");
        const auto after = writer->summary(std::nullopt);
        ASSERT_TRUE(std::holds_alternative<FleetSummary>(after));
        EXPECT_EQ(std::get<FleetSummary>(after).machines, 2u) << "the reader's add left something behind";
        if (!stored.empty()) {
            EXPECT_EQ(SummaryJson::summary(std::get<FleetSummary>(after)), stored);
        }
    }
}

TEST(FleetStore, HostileNamesStayText)
{
    TempTree tree;
    // Quotes, backslashes, braces, commas, tabs, line breaks and \N also mean something in the forms the
    // entries travel in to a server.
    const std::string name = "<script>alert('x')</script> & \"q\" {1,\"2\"} \\ \\\" NULL\tcolumn\nrow\r\\N \\.";
    const std::string machine = "x'); DROP TABLE reports; --";
    const std::string report = FleetReports::report(machine, "2025-01-01T00:00:00Z",
        {FleetReports::app(name, "1'; DELETE FROM entries; --", "com.evil'--", "Nur Intel")});
    for (const std::string& target : storeTargets(tree)) {
        SCOPED_TRACE(target);
        const auto store = openStore(target, FleetStore::Opening::createIfMissing);
        ASSERT_NE(store, nullptr);
        ASSERT_EQ(add(*store, report).result, AddOutcome::Result::added);
        const auto summary = store->summary(std::nullopt);
        ASSERT_TRUE(std::holds_alternative<FleetSummary>(summary));
        const FleetSummary& found = std::get<FleetSummary>(summary);
        ASSERT_EQ(found.software.size(), 1u);
        EXPECT_EQ(found.software[0].name, name);
        EXPECT_EQ(found.software[0].identity, "com.evil'--");
        EXPECT_EQ(found.software[0].versions[0].text, "1'; DELETE FROM entries; --");
        EXPECT_EQ(std::get<std::vector<FleetMachine>>(store->machines())[0].name, machine);

        const std::string page = SummaryHtml::page(found);
        EXPECT_EQ(page.find("<script"), std::string::npos);
        EXPECT_NE(page.find("&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; &amp; &quot;q&quot;"), std::string::npos);
    }
}

TEST(FleetStore, StoresThatAreNoneOrNewerAreRefused)
{
    TempTree tree;
    const std::string notDatabase = tree.file("notes.sqlite", "these are my notes, not a database\n");
    struct Case {
        const char* name;
        std::string target;
        FleetStore::Opening opening;
        const char* says;
    };
    std::vector<Case> cases = {
        {"a text file", notDatabase, FleetStore::Opening::createIfMissing, "is not a fleet store"},
        {"a missing file, read", tree.path("missing.sqlite"), FleetStore::Opening::existing, "no fleet store at"},
    };
    if (!PostgresServer::shared().missingBinaries()) {
        cases.push_back({"no server there",
                         "postgresql://kelvara:s3cret@/fleet?host=" + tree.dir("nowhere"),
                         FleetStore::Opening::createIfMissing, "postgresql://kelvara:***@"});
        cases.push_back({"no such database",
                         "postgresql://kelvara@/absent?host=" + PostgresServer::shared().socketFolder(),
                         FleetStore::Opening::createIfMissing, "does not exist"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto opened = FleetStore::open(std::get<FleetTarget>(FleetTarget::parse(c.target)), c.opening);
        ASSERT_TRUE(std::holds_alternative<std::string>(opened));
        const std::string& message = std::get<std::string>(opened);
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_EQ(message.find("s3cret"), std::string::npos) << message;
    }
    EXPECT_EQ(fileBytes(notDatabase), "these are my notes, not a database\n");
}

TEST(FleetTarget, AddressesTable)
{
    struct Case {
        const char* text;
        std::optional<std::string> shown; // no value: refused
    };
    const Case cases[] = {
        {"postgresql://ops:pa%40ss@db.example:5433/fleet", "postgresql://ops:***@db.example:5433/fleet"},
        {"postgres://ops@/fleet?host=/run/postgresql&sslmode=require",
         "postgresql://ops@/fleet?host=/run/postgresql&sslmode=require"},
        {"postgresql:///fleet?password=hidden", "postgresql://:***@/fleet"},
        {"postgresql://db/fleet?options=-c%20x%3D1;y", std::nullopt},
        {"postgresql://db/fleet?port=x", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto target = FleetTarget::parse(c.text);
        if (!c.shown) {
            EXPECT_TRUE(std::holds_alternative<std::string>(target));
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<FleetTarget>(target));
        EXPECT_EQ(std::get<FleetTarget>(target).shown(), *c.shown);
    }
    const auto parsed = std::get<FleetTarget>(FleetTarget::parse("postgresql://ops:pa%40ss@db.example:5433/fleet"));
    EXPECT_EQ(parsed.password, "pa@ss");
    EXPECT_EQ(parsed.port, 5433);
}

} // namespace
