// The vendor pages a test workspace downloads: each address the test serves answers with its page or its
// failure at once; any other address waits until the run is cancelled, so a test can hold a run at that entry.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "manufacturer/fetch_result.h"
#include "workspace/vendor_task.h"

class ScriptedPages {
public:
    void serve(const std::string& url, FetchResult result)
    {
        const std::lock_guard lock(m_mutex);
        m_pages.insert_or_assign(url, std::move(result));
    }

    // A page whose text the vendor analysis reads, served from its own address.
    void serveText(const std::string& url, const std::string& text) { serve(url, VendorPage{text, url}); }

    [[nodiscard]] VendorTask::Fetch fetch() const
    {
        return [this](const std::string& url, std::stop_token stop) -> FetchResult {
            {
                const std::lock_guard lock(m_mutex);
                if (const auto page = m_pages.find(url); page != m_pages.end()) {
                    return page->second;
                }
            }
            while (!stop.stop_requested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            return FetchCancelled{};
        };
    }

private:
    mutable std::mutex m_mutex;
    std::map<std::string, FetchResult> m_pages;
};
