/*
 * Runs the vendor check to its end within one call: `VendorRun` picks the targets and reports
 * through callbacks, which write progress and findings straight into the caller's objects, while
 * `runToEnd` supplies the pages through `VendorClient`.
 */
#include "cli/vendor_check.h"

#include "manufacturer/manufacturer_preferences.h"
#include "manufacturer/vendor_client.h"
#include "manufacturer/vendor_run.h"
#include "workspace/settings_store.h"

CommandVendorCheck checkVendors(std::vector<AppResult>& apps, ProgressLine& progress, std::stop_token stop)
{
    VendorCheckOutcome outcome;
    const SettingsStore store;
    VendorRun run(VendorRun::targets(apps, std::nullopt), ManufacturerPreferences::loadSources(store),
                  {[] { return std::chrono::system_clock::now(); },
                   [&](const std::string& text) {
                       progress.show(text);
                       // Each text overwrites the one before, so the last one shown remains.
                       outcome.finalText = text;
                   },
                   [&](const std::string& id, const VendorFinding& finding) { recordFinding(apps, id, finding); }},
                  stop);
    // The fetch gets the same stop token as the run.
    runToEnd(run, [&](const std::string& url) { return VendorClient::fetch(url, stop); });
    outcome.cancelled = run.cancelled();
    outcome.checked = run.runResults().size();
    outcome.total = run.total();
    return {outcome, store.readable()};
}
