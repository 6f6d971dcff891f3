#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "manufacturer/vendor_run.h"

namespace {

using testing::ElementsAre;

const auto kNow = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
const std::string kMicrosoftPage = "https://support.microsoft.com/en-gb/office/lifecycle/officeinstall/"
                                   "upgrade-macos-to-continue-receiving-microsoft-365-and-office-for-mac-updates"
                                   "?nochrome=true";

AppResult entry(std::string name, std::string version, std::string bundleIdentifier)
{
    return AppResult{.name = name,
                     .version = std::move(version),
                     .path = "/Applications/" + name + ".app",
                     .bundleIdentifier = std::move(bundleIdentifier)};
}

// A run over `results` whose downloads come from a script, with everything it reports written down.
struct Harness {
    explicit Harness(std::vector<AppResult> entries, SourceOverrides overrides = {},
                     std::optional<std::string> only = std::nullopt)
        : results(std::move(entries)),
          run(VendorRun::targets(results, only), std::move(overrides),
              {[] { return kNow; }, [this](const std::string& text) { progress.push_back(text); },
               [this](const std::string& id, const VendorFinding& finding) {
                   recorded.push_back(recordFinding(results, id, finding));
               }},
              stop.get_token())
    {
    }

    void runToEnd()
    {
        ::runToEnd(run, [this](const std::string& url) {
            fetched.push_back(url);
            return script(url);
        });
    }

    [[nodiscard]] std::vector<VendorStatus> statuses() const
    {
        std::vector<VendorStatus> out;
        for (const auto& app : run.runResults()) {
            out.push_back(app.vendorFinding->status);
        }
        return out;
    }

    std::stop_source stop;
    std::vector<AppResult> results;
    VendorRun run;
    std::function<FetchResult(const std::string&)> script = [](const std::string&) {
        return VendorError{"nicht erwartet"};
    };
    std::vector<std::string> fetched;
    std::vector<std::string> progress;
    std::vector<std::optional<std::size_t>> recorded;
};

std::string done(int count)
{
    return "Herstellerprüfung abgeschlossen: " + std::to_string(count) +
           " Einträge. Quellenlinks und Angaben zur installierten Version in den Details prüfen.";
}

std::string cancelled(int count, int total)
{
    return "Online-Prüfung abgebrochen. " + std::to_string(count) + "/" + std::to_string(total) +
           " Einträge geprüft; übrige Ergebnisse bleiben unverändert.";
}

TEST(VendorRun, SharedPageIsFetchedOnceAndAnalysedForEachEntry)
{
    Harness h({entry("Word", "16.89", "com.microsoft.word"), entry("Excel", "16.89", "com.microsoft.excel"),
               entry("PowerPoint", "16.70", "com.microsoft.powerpoint")});
    h.script = [](const std::string&) -> FetchResult {
        return VendorPage{"Word 16.89 is compatible with macOS 28.\nExcel 16.89 does not run on macOS 28.\n",
                          "https://support.microsoft.com/final"};
    };
    h.runToEnd();

    EXPECT_THAT(h.fetched, ElementsAre(kMicrosoftPage));
    EXPECT_EQ(h.run.pageCount(), 1u);
    EXPECT_THAT(h.statuses(), ElementsAre(VendorStatus::supported, VendorStatus::incompatible, VendorStatus::review));
    for (const auto& app : h.results) {
        ASSERT_TRUE(app.vendorFinding);
        EXPECT_EQ(app.vendorFinding->source, "https://support.microsoft.com/final");
        EXPECT_EQ(app.vendorFinding->checkedAt, kNow);
    }
    EXPECT_EQ(h.results, h.run.runResults());
    EXPECT_THAT(h.progress, ElementsAre("Online-Prüfung wird gestartet: 3 Einträge …", "Herstellerprüfung 1/3: Word",
                                        "Herstellerprüfung 1/3: Word · Quelle: support.microsoft.com",
                                        "Herstellerprüfung 2/3: Excel",
                                        "Herstellerprüfung 2/3: Excel · Quelle: support.microsoft.com",
                                        "Herstellerprüfung 3/3: PowerPoint",
                                        "Herstellerprüfung 3/3: PowerPoint · Quelle: support.microsoft.com", done(3)));
    const VendorRunSummary summary = h.run.summary();
    EXPECT_EQ(summary.evaluated(), 3u);
    EXPECT_EQ(summary.negative(), 1u);
    EXPECT_EQ(summary.failed() + summary.missing(), 0u);
    EXPECT_FALSE(h.run.cancelled());
}

TEST(VendorRun, FailedPageIsAskedForOncePerRun)
{
    Harness h({entry("A", "1", "com.example.a"), entry("Lonely", "1", ""), entry("B", "1", "com.example.b")},
              {{"com.example.a", " https://vendor.test/page "}, {"com.example.b", "https://vendor.test/page"}});
    h.script = [](const std::string&) -> FetchResult { return VendorError{"Seite größer als 2 MB."}; };
    h.runToEnd();

    EXPECT_THAT(h.fetched, ElementsAre("https://vendor.test/page"));
    EXPECT_EQ(h.run.pageCount(), 0u);
    EXPECT_THAT(h.statuses(), ElementsAre(VendorStatus::failed, VendorStatus::noSource, VendorStatus::failed));
    const auto& runResults = h.run.runResults();
    EXPECT_EQ(*runResults[0].vendorFinding, (VendorFinding{.status = VendorStatus::failed,
                                                           .source = "https://vendor.test/page",
                                                           .checkedAt = kNow,
                                                           .note = "Seite größer als 2 MB."}));
    EXPECT_EQ(runResults[2].vendorFinding, runResults[0].vendorFinding);
    EXPECT_EQ(*runResults[1].vendorFinding,
              (VendorFinding{
                  .status = VendorStatus::noSource,
                  .checkedAt = kNow,
                  .note = "Für diese App ist keine Herstellerquelle hinterlegt. App auswählen und eine offizielle, "
                          "möglichst produktspezifische Kompatibilitätsseite ergänzen."}));
    EXPECT_EQ(h.progress[3], "Herstellerprüfung 2/3: Lonely");
    EXPECT_EQ(h.progress[4], "Herstellerprüfung 3/3: B");
    const VendorRunSummary summary = h.run.summary();
    EXPECT_EQ(summary.failed(), 2u);
    EXPECT_EQ(summary.missing(), 1u);
    EXPECT_EQ(summary.evaluated(), 0u);
}

TEST(VendorRun, CancellationEndsAtOnceAndLeavesTheCurrentEntryAlone)
{
    const VendorPage page{"Nothing about the next system here.", "https://vendor.test/final"};
    const struct {
        std::string_view name;
        // What the third download does; the first two succeed.
        std::function<FetchResult(std::stop_source&)> third;
        std::size_t pages;
    } cases[] = {
        {"download notices the stop",
         [](std::stop_source& s) -> FetchResult {
             s.request_stop();
             return FetchCancelled{};
         },
         2},
        {"interrupted download fails",
         [](std::stop_source& s) -> FetchResult {
             s.request_stop();
             return VendorError{"Zeitüberschreitung beim Laden der Seite."};
         },
         2},
        {"stop arrives with the page",
         [&](std::stop_source& s) -> FetchResult {
             s.request_stop();
             return page;
         },
         3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AppResult> entries;
        SourceOverrides overrides;
        for (int i = 0; i < 10; ++i) {
            entries.push_back(entry("E" + std::to_string(i), "1", "com.example." + std::to_string(i)));
            entries.back().vendorFinding =
                VendorFinding{.status = VendorStatus::review, .source = "old", .note = "vorher"};
            overrides["com.example." + std::to_string(i)] = "https://vendor.test/" + std::to_string(i);
        }
        Harness h(entries, overrides);
        h.script = [&](const std::string& url) -> FetchResult {
            return url.ends_with("/2") ? c.third(h.stop) : FetchResult(page);
        };
        h.runToEnd();

        EXPECT_TRUE(h.run.cancelled());
        EXPECT_EQ(h.progress.back(), cancelled(2, 10));
        EXPECT_EQ(h.run.runResults().size(), 2u);
        EXPECT_EQ(h.run.pageCount(), c.pages);
        EXPECT_EQ(h.results[2].vendorFinding, entries[2].vendorFinding);
        EXPECT_EQ(h.fetched.size(), 3u);
    }
}

TEST(VendorRun, CancellationIsCheckedBeforeEachEntryAndAtACachedPage)
{
    Harness before({entry("Word", "16.89", "com.microsoft.word")});
    before.stop.request_stop();
    before.runToEnd();
    EXPECT_THAT(before.progress, ElementsAre("Online-Prüfung wird gestartet: 1 Einträge …", cancelled(0, 1)));
    EXPECT_TRUE(before.run.cancelled());

    Harness cached({entry("Word", "16.89", "com.microsoft.word"), entry("Excel", "16.89", "com.microsoft.excel")});
    VendorRun& run = cached.run;
    EXPECT_EQ(run.advance(), VendorRunStep::yield); // start
    EXPECT_EQ(run.advance(), VendorRunStep::yield); // Word, its source
    ASSERT_EQ(run.advance(), VendorRunStep::fetch);
    run.deliver(VendorPage{"No statement.", "https://support.microsoft.com/x"});
    EXPECT_EQ(run.advance(), VendorRunStep::yield); // Excel, its source
    cached.stop.request_stop();
    EXPECT_EQ(run.advance(), VendorRunStep::finished);
    EXPECT_EQ(cached.progress.back(), cancelled(1, 2));
    EXPECT_EQ(run.runResults().size(), 1u);
    EXPECT_FALSE(cached.results[1].vendorFinding);

    // A stop that arrives once every entry is done cuts nothing short: the run reports completion, not
    // "abgebrochen. 1/1".
    Harness after({entry("Solo", "1", "")});
    EXPECT_EQ(after.run.advance(), VendorRunStep::yield); // start
    EXPECT_EQ(after.run.advance(), VendorRunStep::yield); // Solo, no source: recorded
    after.stop.request_stop();
    EXPECT_EQ(after.run.advance(), VendorRunStep::finished);
    EXPECT_FALSE(after.run.cancelled());
    EXPECT_EQ(after.progress.back(), done(1));
}

TEST(VendorRun, OneEntryOrNone)
{
    const std::vector<AppResult> entries = {entry("A", "1", ""), entry("B", "1", "")};
    Harness one(entries, {}, entries[1].id());
    EXPECT_EQ(one.run.total(), 1u);
    one.runToEnd();
    EXPECT_EQ(one.progress.back(), done(1));
    EXPECT_EQ(one.run.runResults().at(0).name, "B");
    EXPECT_FALSE(one.results[0].vendorFinding);

    EXPECT_TRUE(VendorRun::targets(entries, "/nowhere.app").empty());
    EXPECT_TRUE(VendorRun::targets({}, std::nullopt).empty());
}

TEST(VendorRun, EntryRemovedDuringTheRunStillCountsAsChecked)
{
    Harness h({entry("A", "1", "com.example.a"), entry("B", "1", "com.example.b"), entry("C", "1", "")},
              {{"com.example.a", "https://a.test/"}, {"com.example.b", "https://b.test/"}});
    h.script = [&](const std::string& url) -> FetchResult {
        if (url == "https://b.test/") {
            h.results.erase(h.results.begin() + 1);
        }
        return VendorPage{"No statement.", url};
    };
    h.runToEnd();
    // The rows as they are when each finding arrives: C has moved up into B's place.
    EXPECT_THAT(h.recorded, ElementsAre(std::optional<std::size_t>(0), std::nullopt, std::optional<std::size_t>(1)));
    ASSERT_EQ(h.results.size(), 2u);
    EXPECT_TRUE(h.results[0].vendorFinding && h.results[1].vendorFinding);
    EXPECT_EQ(h.run.runResults().size(), 3u);
    EXPECT_EQ(h.run.runResults()[1].name, "B");
    EXPECT_EQ(h.progress.back(), done(3));
}

} // namespace
