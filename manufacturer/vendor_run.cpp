/*
 * Checks a list of apps one after another as a state machine that does no downloading itself.
 * `advance` moves one small step and, when it needs a page, returns `fetch`; the caller then
 * downloads `pendingURL` and must hand the result to `deliver` before advancing again. Findings
 * leave through the hooks and are also collected in the run's own results. Pages and failures are
 * remembered by source address for the length of the run, and a stop ends it without recording the
 * current entry.
 */
#include "manufacturer/vendor_run.h"

#include <algorithm>
#include <cassert>

#include "manufacturer/source_override.h"
#include "manufacturer/url_host.h"
#include "manufacturer/vendor_parser.h"

namespace {

const char* const kNoSourceNote = "Für diese App ist keine Herstellerquelle hinterlegt. App auswählen und eine "
                                  "offizielle, möglichst produktspezifische Kompatibilitätsseite ergänzen.";

} // namespace

// Without `only` every entry is chosen; an id that matches nothing gives an empty list, and the
// run then finishes without checking anything.
std::vector<AppResult> VendorRun::targets(const std::vector<AppResult>& results, const std::optional<std::string>& only)
{
    std::vector<AppResult> chosen;
    std::copy_if(results.begin(), results.end(), std::back_inserter(chosen),
                 [&](const AppResult& app) { return !only || app.id() == *only; });
    return chosen;
}

VendorRun::VendorRun(std::vector<AppResult> targets, SourceOverrides overrides, VendorRunHooks hooks,
                     std::stop_token stop, VendorHosts hosts)
    : m_targets(std::move(targets)), m_overrides(std::move(overrides)), m_hooks(std::move(hooks)),
      m_stop(std::move(stop)), m_hosts(std::move(hosts))
{
}

VendorRunStep VendorRun::advance()
{
    switch (m_phase) {
    case Phase::starting:
        m_hooks.progress("Online-Prüfung wird gestartet: " + std::to_string(m_targets.size()) + " Einträge …");
        m_phase = Phase::nextEntry;
        return VendorRunStep::yield;

    case Phase::nextEntry: {
        // The end of the list is tested first, so a stop requested after the last entry was
        // recorded still reports a completed run.
        if (m_index == m_targets.size() || stopNow()) {
            finish();
            return VendorRunStep::finished;
        }
        const AppResult& target = m_targets[m_index];
        m_hooks.progress(entryProgress());
        m_source = resolveSource(target, m_overrides, m_hosts);
        if (!m_source) {
            record({VendorStatus::noSource, "", m_hooks.now(), "", kNoSourceNote});
            return VendorRunStep::yield;
        }
        const std::string host = urlHost(m_source->url);
        m_hooks.progress(entryProgress() + " · Quelle: " + (host.empty() ? m_source->url : host));
        m_phase = Phase::obtainFinding;
        return VendorRunStep::yield;
    }

    case Phase::obtainFinding:
        // Entries sharing a source address cost one download: the second is analysed from the
        // stored page with its own aliases, or fails with the stored message.
        if (const auto page = m_pages.find(m_source->url); page != m_pages.end()) {
            if (stopNow()) {
                finish();
                return VendorRunStep::finished;
            }
            analyse(page->second);
            return VendorRunStep::yield;
        }
        if (const auto failure = m_failures.find(m_source->url); failure != m_failures.end()) {
            fail(failure->second);
            // `fail` either records the entry or, on a stop, finishes the run; the phase it leaves
            // behind tells which.
            return m_phase == Phase::finished ? VendorRunStep::finished : VendorRunStep::yield;
        }
        m_pendingURL = m_source->url;
        m_phase = Phase::awaitingPage;
        return VendorRunStep::fetch;

    case Phase::awaitingPage: assert(false && "advance() while a download is outstanding"); return VendorRunStep::fetch;

    case Phase::finished: return VendorRunStep::finished;
    }
    return VendorRunStep::finished;
}

// Leaves the phase at `nextEntry` or `finished`, so the caller can simply go on with `advance`,
// which reports the end if there is one.
void VendorRun::deliver(FetchResult result)
{
    assert(m_phase == Phase::awaitingPage);
    m_pendingURL.clear();
    if (auto* page = std::get_if<VendorPage>(&result)) {
        // Stored under the requested address, not the final one, because the lookup in `advance`
        // uses the requested address.
        const VendorPage& cached = m_pages.insert_or_assign(m_source->url, std::move(*page)).first->second;
        // The page counts as fetched even when the run stops before analysing it.
        if (stopNow()) {
            finish();
            return;
        }
        analyse(cached);
    } else if (const auto* error = std::get_if<VendorError>(&result)) {
        fail(error->message);
    } else {
        // The download noticed the stop first; the run ends the same way as when it notices it itself.
        m_cancelled = true;
        finish();
    }
}

// Once true it stays true. That also covers a cancelled download, which sets the flag directly,
// and lets `finish` choose the right closing text.
bool VendorRun::stopNow()
{
    m_cancelled = m_cancelled || m_stop.stop_requested();
    return m_cancelled;
}

// `m_index` equals the number of recorded entries: a stop during the third of ten reports "2/10".
void VendorRun::finish()
{
    m_phase = Phase::finished;
    const std::string done = std::to_string(m_index);
    const std::string total = std::to_string(m_targets.size());
    m_hooks.progress(m_cancelled ? "Online-Prüfung abgebrochen. " + done + "/" + total +
                                       " Einträge geprüft; übrige Ergebnisse bleiben unverändert."
                                 : "Herstellerprüfung abgeschlossen: " + done +
                                       " Einträge. Quellenlinks und Angaben zur installierten Version in den "
                                       "Details prüfen.");
}

// The only place that moves on to the next entry, so each entry is recorded at most once. The
// finding goes into a copy; `m_targets` stays as it was.
void VendorRun::record(const VendorFinding& finding)
{
    const AppResult& target = m_targets[m_index];
    m_hooks.record(target.id(), finding);
    m_runResults.push_back(target);
    m_runResults.back().vendorFinding = finding;
    ++m_index;
    m_phase = Phase::nextEntry;
}

void VendorRun::analyse(const VendorPage& page)
{
    // The finding names the address the content finally came from, after redirects.
    const VendorSource read{page.finalURL, m_source->aliases, m_source->custom};
    record(VendorParser::analyze(page.text, m_targets[m_index], read, m_hooks.now()));
}

void VendorRun::fail(const std::string& message)
{
    // A download cut short by the stop fails too; the entry then keeps the finding it had.
    if (stopNow()) {
        finish();
        return;
    }
    // Reached only without a stop, so a cancelled download is not remembered as a failure. When
    // `message` already comes from `m_failures`, `try_emplace` leaves the stored text untouched
    // and the reference stays valid.
    m_failures.try_emplace(m_source->url, message);
    record({VendorStatus::failed, m_source->url, m_hooks.now(), "", message});
}

// Needs a current entry, that is `m_index` below the number of targets; the number shown counts
// from one.
std::string VendorRun::entryProgress() const
{
    return "Herstellerprüfung " + std::to_string(m_index + 1) + "/" + std::to_string(m_targets.size()) + ": " +
           m_targets[m_index].name;
}

// Drives a run on the calling thread, which waits inside `fetch` for each download; a `yield`
// needs no action here.
void runToEnd(VendorRun& run, const std::function<FetchResult(const std::string& url)>& fetch)
{
    for (;;) {
        switch (run.advance()) {
        case VendorRunStep::yield: break;
        case VendorRunStep::fetch: run.deliver(fetch(run.pendingURL())); break;
        case VendorRunStep::finished: return;
        }
    }
}

// Changes the first entry with this id and returns its position. When the id is no longer in the
// list, nothing is changed and the result is empty.
std::optional<std::size_t> recordFinding(std::vector<AppResult>& results, const std::string& id,
                                         const VendorFinding& finding)
{
    const auto entry =
        std::find_if(results.begin(), results.end(), [&](const AppResult& app) { return app.id() == id; });
    if (entry == results.end()) {
        return std::nullopt;
    }
    entry->vendorFinding = finding;
    return std::size_t(entry - results.begin());
}
