// `VendorTask`: the running vendor check of one window — drives the `VendorRun` step machine on the main
// thread and runs each download on a worker of its own, one at a time, so the main thread never waits on the
// network. The handle the window keeps to cancel the run. Main thread; only the download runs elsewhere.
#pragma once

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include <QObject>

#include "manufacturer/fetch_result.h"
#include "manufacturer/vendor_run.h"

class VendorTask : public QObject {
    Q_OBJECT
public:
    // Downloads one page on the worker; a stop request on `stop` ends it with `FetchCancelled`.
    using Fetch = std::function<FetchResult(const std::string& url, std::stop_token stop)>;

    // Called on the main thread, from within the run's steps.
    struct Sinks {
        std::function<void(const std::string& text)> progress;
        std::function<void(const std::string& id, const VendorFinding& finding)> record;
        // After every step: the run's results and page count may have grown.
        std::function<void()> stepped;
        // Once, at the end; the task may be released from here but not deleted at once.
        std::function<void()> finished;
    };

    VendorTask(std::vector<AppResult> targets, SourceOverrides overrides, const VendorHosts& hosts,
               Fetch fetch, Sinks sinks, QObject* parent = nullptr);
    // A download still under way is stopped and waited for (the fetcher notices the stop between chunks).
    ~VendorTask() override;

    // Takes the first step at once (the start text), the others from the event loop.
    void start();
    // Noticed before each entry, after a cached page is taken, after each download and by the download itself.
    Q_INVOKABLE void cancel();

    [[nodiscard]] const VendorRun& run() const { return m_run; }

private:
    void step();
    void download(const std::string& url);
    void delivered(FetchResult result);
    void afterStep();

    std::stop_source m_stop;
    Sinks m_sinks;
    Fetch m_fetch;
    VendorRun m_run;
    std::thread m_download;
};
