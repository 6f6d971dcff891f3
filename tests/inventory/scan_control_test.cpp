/*
 * Drives Scanner::scan through a ScanControl and checks when it pauses, resumes and stops, and how
 * often it publishes progress. The scan calls its observer as it goes; Recorder stores those
 * snapshots under a mutex so that the test thread can wait for a given number before it touches
 * the control again. The pause tests run the scan on a second thread and read the report only
 * after joining it. The others scan on the test thread.
 */
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "tests/inventory/scan_fixture.h"

namespace {

using namespace std::chrono_literals;
using namespace scan_fixture;

// Collects snapshots from the scan thread and lets the test wait for them.
class Recorder {
public:
    // The callback keeps a pointer to this Recorder, so the Recorder has to outlive the scan that
    // calls it.
    ProgressObserver observer()
    {
        return [this](const ScanProgress& snapshot) {
            const std::lock_guard lock(m_mutex);
            m_snapshots.push_back(snapshot);
            m_changed.notify_all();
        };
    }
    void waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        // The predicate also covers snapshots that arrived before the wait began; the time limit
        // turns a stuck scan into a failure.
        ASSERT_TRUE(m_changed.wait_for(lock, 30s, [&] { return m_snapshots.size() >= count; }));
    }
    // Returns a copy, because the scan thread may still append to m_snapshots while the test looks
    // at it.
    std::vector<ScanProgress> snapshots()
    {
        const std::lock_guard lock(m_mutex);
        return m_snapshots;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<ScanProgress> m_snapshots;
};

class ScanControlTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 3; ++i) {
            writePlist(tree, "Root/App" + std::to_string(i) + ".app/Contents/Info.plist",
                       {{"CFBundleExecutable", std::string("Main")}});
            tree.file("Root/App" + std::to_string(i) + ".app/Contents/MacOS/Main", kPowerPC);
        }
    }
    // Starts a scan that pauses at its first checkpoint, and waits for the paused snapshot.
    std::thread startPaused(ScanControl& control, Recorder& recorder, ScanReport& report)
    {
        // Set before the thread starts, or the scan could run past its first checkpoint unpaused.
        // The thread holds references to all three arguments, so the caller must join it before
        // they go away.
        control.setPaused(true);
        std::thread scan(
            [&] { report = Scanner::scan({tree.path("Root")}, ScanPolicy::standard, control, recorder.observer()); });
        recorder.waitFor(1);
        return scan;
    }

    TempTree tree;
};

TEST_F(ScanControlTest, PauseHoldsTheScanAndResumeReportsFirst)
{
    ScanControl control;
    Recorder recorder;
    ScanReport report;
    std::thread scan = startPaused(control, recorder, report);
    // Gives a scan that ignored the pause time to publish more, which the size check would then
    // catch.
    std::this_thread::sleep_for(200ms);
    auto seen = recorder.snapshots();
    ASSERT_EQ(seen.size(), 1u) << "no snapshot may arrive while paused";
    EXPECT_TRUE(seen[0].isPaused);
    control.setPaused(false);
    scan.join();
    seen = recorder.snapshots();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_FALSE(seen[1].isPaused);
    EXPECT_EQ(report.apps.size(), 3u);
    EXPECT_FALSE(report.cancelled);
    EXPECT_EQ(seen.back().completedApps, 3);
    EXPECT_EQ(seen.back().completedResults.size(), 3u);
}

TEST_F(ScanControlTest, CancelWhilePausedEndsTheScan)
{
    ScanControl control;
    Recorder recorder;
    ScanReport report;
    std::thread scan = startPaused(control, recorder, report);
    // The pause is not lifted here: cancel alone has to wake the scan.
    control.cancel();
    scan.join();
    const auto seen = recorder.snapshots();
    ASSERT_EQ(seen.size(), 3u); // paused, resumed for the end, final
    EXPECT_TRUE(seen[0].isPaused);
    EXPECT_FALSE(seen[1].isPaused);
    EXPECT_FALSE(seen[2].isPaused);
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(report.apps.empty());
}

TEST_F(ScanControlTest, CancelBeforeTheFirstRootGivesOnlyTheFinalSnapshot)
{
    ScanControl control;
    control.cancel();
    Recorder recorder;
    const auto report = Scanner::scan({tree.path("Root")}, ScanPolicy::standard, control, recorder.observer());
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(report.apps.empty());
    const auto seen = recorder.snapshots();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], ScanProgress{});
}

TEST_F(ScanControlTest, CancelMidScanKeepsTheRecordsFinishedBefore)
{
    ScanControl control;
    ScanReport report = Scanner::scan({tree.path("Root")}, ScanPolicy::standard, control, [&](const ScanProgress& s) {
        // Safe here: this snapshot is not published from inside a pause, so the lock is not held.
        if (s.completedApps == 1) {
            control.cancel();
        }
    });
    EXPECT_TRUE(report.cancelled);
    // App0 was complete when its snapshot triggered the cancel, so its record stays, while App1
    // and App2 are left out.
    ASSERT_EQ(report.apps.size(), 1u);
    EXPECT_EQ(report.apps[0].name, "App0");
}

TEST_F(ScanControlTest, StandardPolicyPublishesEveryInspectionThrottledPolicyDoesNot)
{
    for (int i = 3; i < 40; ++i) {
        tree.file("Root/Lib" + std::to_string(i) + ".dylib", kPowerPC);
    }
    ScanControl control;
    std::vector<std::string> names;
    (void)Scanner::scan({tree.path("Root")}, ScanPolicy::standard, control,
                        [&](const ScanProgress& s) { names.push_back(s.appName); });
    EXPECT_EQ(std::count(names.begin(), names.end(), "App1"), 2) << "start and end of the inspection";
    EXPECT_EQ(std::count(names.begin(), names.end(), "Lib20"), 2);

    ScanPolicy throttled = ScanPolicy::standard;
    throttled.throttleProgress = true;
    std::size_t published = 0;
    const auto start = std::chrono::steady_clock::now();
    (void)Scanner::scan({tree.path("Root")}, throttled, control, [&](const ScanProgress&) { ++published; });
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // Forced: the root and the end. Everything else at most once per 0.15 s.
    EXPECT_LE(published, 2 + std::size_t(elapsed / 150ms) + 1);
}

TEST(ScanControl, CheckpointWithoutPauseDoesNotRunTheAction)
{
    ScanControl control;
    bool ran = false;
    EXPECT_TRUE(control.checkpoint([&] { ran = true; }));
    EXPECT_FALSE(ran);
    // Cancelled first, then paused: a checkpoint that waited here would hang, as no other thread
    // could resume it.
    control.cancel();
    control.setPaused(true);
    EXPECT_FALSE(control.checkpoint([&] { ran = true; }));
    EXPECT_FALSE(ran) << "a cancelled control never pauses";
    EXPECT_TRUE(control.isCancelled());
}

} // namespace
