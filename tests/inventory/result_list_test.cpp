/*
 * Checks that a list taken from a ResultCollector keeps its size and name order while more records
 * are appended, that copyFinished returns newer records with keys that can be merged into an
 * earlier copy, and that one thread can walk such lists while another appends. The tests append
 * through the collector, call list() at chosen moments and compare what those lists show with what
 * was appended.
 */
#include <algorithm>
#include <thread>

#include <gtest/gtest.h>

#include "core/latest_value.h"
#include "inventory/result_list.h"

namespace {

AppResult named(const std::string& name)
{
    return AppResult{.name = name, .path = "/x/" + name};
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
        // Appending counts down, so a list taken after entry i holds 2500 - i + 1 records. Size
        // 401 gives first = 2100.
        const std::size_t first = 2500 - snapshot.size() + 1;
        // With entries 700 to 2500 the first name must be entry 700, although entry 1000 is
        // smaller as plain text, so digits have to count as numbers.
        EXPECT_EQ(snapshot[0].name, "entry " + std::to_string(first));
        EXPECT_EQ(snapshot[snapshot.size() - 1].name, "entry 2500");
    }
    EXPECT_EQ(snapshots.back().size(), 2500u);
    EXPECT_EQ(collector.sorted().front().name, "entry 1");
}

// Merging each snapshot's newer records by their keys into the list so far gives the snapshot's own order,
// also across chunks and with names that compare equal.
TEST(ResultList, NewerRecordsMergedByKeyGiveTheNameOrder)
{
    ResultCollector collector;
    std::vector<AppResult> merged;
    std::vector<std::string> keys;
    for (int i = 0; i < 2600; ++i) {
        AppResult app = named("entry " + std::to_string((i * 7919) % 1300)); // every name twice
        // Makes the two records of a name differ, so the comparison below also notices swapped
        // ties.
        app.path += "#" + std::to_string(i);
        collector.append(std::move(app));
        if (i % 333 != 0 && i != 2599) {
            continue;
        }
        const ResultList snapshot = collector.list();
        std::vector<AppResult> added;
        std::vector<std::string> addedKeys;
        snapshot.copyFinished(merged.size(), added, addedKeys);
        ASSERT_EQ(merged.size() + added.size(), snapshot.size());
        for (std::size_t a = 0; a < added.size(); ++a) {
            // upper_bound places a record behind those already merged with an equal key; keys and
            // merged must stay in step for the position to fit both.
            const auto at = std::upper_bound(keys.begin(), keys.end(), addedKeys[a]) - keys.begin();
            merged.insert(merged.begin() + at, added[a]);
            keys.insert(keys.begin() + at, addedKeys[a]);
        }
        EXPECT_EQ(merged, snapshot.toVector()) << "after " << snapshot.size();
    }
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
    // The reader may skip lists or stop before taking one, so only the upper bound is certain.
    EXPECT_LE(largest, 5000u);
    EXPECT_EQ(collector.list().size(), 5000u);
}

} // namespace
