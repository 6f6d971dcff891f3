#include <thread>

#include <gtest/gtest.h>

#include "core/latest_value.h"
#include "inventory/result_list.h"

namespace {

AppResult named(const std::string& name)
{
    AppResult app;
    app.name = name;
    app.path = "/x/" + name;
    return app;
}

TEST(ResultList, SnapshotsKeepTheirCountAndOrderWhileTheScanAppends)
{
    ResultCollector collector;
    std::vector<ResultList> snapshots;
    // Past two storage chunks, names arriving in reverse so that every snapshot has to sort.
    for (int i = 2500; i > 0; --i) {
        collector.append(named("entry " + std::to_string(i)));
        if (i % 700 == 0 || i == 1) {
            snapshots.push_back(collector.list());
        }
    }
    for (const ResultList& snapshot : snapshots) {
        ASSERT_FALSE(snapshot.empty());
        const std::size_t first = 2500 - snapshot.size() + 1;
        EXPECT_EQ(snapshot[0].name, "entry " + std::to_string(first));
        EXPECT_EQ(snapshot[snapshot.size() - 1].name, "entry 2500");
    }
    EXPECT_EQ(snapshots.back().size(), 2500u);
    EXPECT_EQ(collector.sorted().front().name, "entry 1");
}

TEST(ResultList, ReadOnAnotherThreadWhileAppending)
{
    ResultCollector collector;
    LatestValue<ResultList> mailbox;
    std::atomic<bool> done = false;
    std::size_t largest = 0;
    std::thread reader([&] {
        while (!done) {
            if (const auto list = mailbox.takeWaiting(std::chrono::milliseconds(5))) {
                std::size_t seen = 0;
                for (const AppResult& app : *list) {
                    seen += app.name.empty() ? 0 : 1;
                }
                largest = std::max(largest, seen);
            }
        }
    });
    for (int i = 0; i < 5000; ++i) {
        collector.append(named("app " + std::to_string(i)));
        mailbox.put(collector.list());
    }
    done = true;
    reader.join();
    EXPECT_LE(largest, 5000u);
    EXPECT_EQ(collector.list().size(), 5000u);
}

} // namespace
