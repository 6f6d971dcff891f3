// `VendorRun`: the vendor check over a list of entries as a step machine its caller drives — the window from
// its main thread with each download on a worker, kelvara-cli synchronously. The engine owns no thread and
// never waits: it asks for a download and is handed the result. One thread at a time calls it; the stop token
// may be triggered from any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "inventory/app_result.h"
#include "manufacturer/fetch_result.h"
#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/vendor_run_summary.h"
#include "manufacturer/vendor_source.h"

enum class VendorRunStep : std::uint8_t {
    yield,    // let the interface redraw, then call advance() again
    fetch,    // download pendingURL() (off the interface thread) and hand the result to deliver()
    finished, // the final text has been shown; nothing more to do
};

// What the run needs from its caller. All three are called on the thread that drives the run.
struct VendorRunHooks {
    // The time findings are stamped with.
    std::function<std::chrono::system_clock::time_point()> now;
    // The one-line progress text, and at the end the final message.
    std::function<void(const std::string& text)> progress;
    // Writes a finding into the caller's current results (see recordFinding).
    std::function<void(const std::string& id, const VendorFinding& finding)> record;
};

class VendorRun {
public:
    // The entries of `results` a run checks, in list order: the one whose id is `only`, or all of them.
    static std::vector<AppResult> targets(const std::vector<AppResult>& results,
                                          const std::optional<std::string>& only);

    // `targets` and `overrides` are the run's own copies: later changes to the caller's lists do not reach it.
    VendorRun(std::vector<AppResult> targets, SourceOverrides overrides, VendorRunHooks hooks, std::stop_token stop,
              VendorHosts hosts = VendorHosts());

    // Works until the caller has to act next.
    VendorRunStep advance();
    // The outcome of the download the last advance() asked for.
    void deliver(FetchResult result);

    // The page address to download after advance() returned `fetch`.
    [[nodiscard]] const std::string& pendingURL() const { return m_pendingURL; }
    [[nodiscard]] std::size_t total() const { return m_targets.size(); }
    // Distinct pages fetched successfully so far.
    [[nodiscard]] std::size_t pageCount() const { return m_pages.size(); }
    [[nodiscard]] bool cancelled() const { return m_cancelled; }
    [[nodiscard]] bool finished() const { return m_phase == Phase::finished; }
    // The checked entries as they were at the start, each with its new finding, in check order.
    [[nodiscard]] const std::vector<AppResult>& runResults() const { return m_runResults; }
    [[nodiscard]] VendorRunSummary summary() const { return {m_runResults}; }

private:
    enum class Phase : std::uint8_t { starting, nextEntry, obtainFinding, awaitingPage, finished };

    bool stopNow();
    void finish();
    void record(const VendorFinding& finding);
    void analyse(const VendorPage& page);
    void fail(const std::string& message);
    [[nodiscard]] std::string entryProgress() const;

    std::vector<AppResult> m_targets;
    SourceOverrides m_overrides;
    VendorRunHooks m_hooks;
    std::stop_token m_stop;
    VendorHosts m_hosts;

    Phase m_phase = Phase::starting;
    std::size_t m_index = 0; // the entry being worked on; also the number done
    std::optional<VendorSource> m_source;
    std::string m_pendingURL;
    std::map<std::string, VendorPage> m_pages;     // per run: every entry sharing a page costs one download
    std::map<std::string, std::string> m_failures; // per run: a failed page is not asked for again
    std::vector<AppResult> m_runResults;
    bool m_cancelled = false;
};

// Drives `run` to its end on the calling thread, downloading with `fetch`.
void runToEnd(VendorRun& run, const std::function<FetchResult(const std::string& url)>& fetch);

// Gives the first entry of `results` whose id is `id` the finding and returns that entry's row, so a list model
// can announce exactly that row; no value, and no change, when no entry has that id any more (it was removed
// while the run was under way).
std::optional<std::size_t> recordFinding(std::vector<AppResult>& results, const std::string& id,
                                         const VendorFinding& finding);
