// 20,000 plug-in bundles scanned through a window's workspace (snapshots through the mailbox to the main thread,
// the list replaced, filtered and counted, the results model following it) against the same scan without any
// observer. Prints the main thread's work per snapshot (target: median under 5 ms) and the ratio of the total
// times (target: at most 1.2x).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QSignalSpy>

#include "bench/bench_support.h"
#include "bench/bench_tree.h"
#include "inventory/scan_locations.h"
#include "inventory/scanner.h"
#include "tests/support/memory_preferences.h"
#include "tests/workspace/scripted_platform.h"
#include "workspace/results_model.h"
#include "workspace/scan_session.h"
#include "workspace/workspace.h"

namespace {

// Times every call the workers post to the workspace and every run of its snapshot timer: that is all the main
// thread does for the scan.
class TimedApplication : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Posted calls reach the workspace's scan session itself, paced ones its timer.
        const bool ours = receiver == watched || receiver->parent() == watched;
        if (!ours || (event->type() != QEvent::MetaCall && event->type() != QEvent::Timer)) {
            return QCoreApplication::notify(receiver, event);
        }
        const int replacedBefore = replaced;
        const auto start = std::chrono::steady_clock::now();
        const bool handled = QCoreApplication::notify(receiver, event);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        (replaced != replacedBefore ? growing : calls).push_back(took.count());
        return handled;
    }

    QObject* watched = nullptr;
    int replaced = 0;            // how often the workspace replaced its list
    std::vector<double> calls;   // snapshots that only moved the status row
    std::vector<double> growing; // snapshots that brought new entries, and the final report
};

} // namespace

int main(int argc, char** argv)
{
    TimedApplication application(argc, argv);
    const int bundles = argc > 1 ? std::atoi(argv[1]) : 20000;
    bench::TempDir home;
    std::printf("workspace_scan: building %d bundles ...\n", bundles);
    ::mkdir((home.path() + "/Library").c_str(), 0755);
    ::mkdir((home.path() + "/Library/Audio").c_str(), 0755);
    ::mkdir((home.path() + "/Library/Audio/Plug-Ins").c_str(), 0755);
    bench::makePluginTree(home.path() + "/Library/Audio/Plug-Ins/Components", bundles, 4, "component");

    const auto roots = ScanLocations::roots(false, home.path(), {});
    std::size_t records = Scanner::scan(roots).apps.size(); // warm the caches
    const double without = bench::bestSeconds(3, [&] { records = Scanner::scan(roots).apps.size(); });

    ScriptedPlatform platform;
    platform.home = QString::fromStdString(home.path());
    MemoryPreferences preferences;
    Workspace workspace(platform, preferences);
    application.watched = workspace.scanSession();
    QObject::connect(&workspace, &Workspace::resultsChanged, [&] { ++application.replaced; });
    std::size_t rows = 0;
    const double with = bench::bestSeconds(3, [&] {
        QSignalSpy ended(workspace.scanSession(), &ScanSession::scanningChanged);
        workspace.scanSession()->scan();
        while (workspace.scanSession()->scanning()) {
            ended.wait(60'000);
        }
        rows = std::size_t(workspace.resultsModel()->rowCount());
    });

    std::printf("  scan without workspace:  %7.3f s   [%zu records]\n", without, records);
    std::printf("  scan through workspace:  %7.3f s   [%zu rows in the table]\n", with, rows);
    const auto report = [](const char* what, std::vector<double> times) {
        std::sort(times.begin(), times.end());
        const double median = times.empty() ? 0 : times[times.size() / 2];
        std::printf("  main thread, %-34s median %6.2f ms, worst %6.2f ms over %zu (target: median < 5 ms)\n", what,
                    median * 1e3, times.empty() ? 0 : times.back() * 1e3, times.size());
    };
    std::vector<double> all = application.calls;
    all.insert(all.end(), application.growing.begin(), application.growing.end());
    report("per snapshot:", all);
    report("per snapshot with new entries:", application.growing);
    std::printf("  ratio %.2fx (target <= 1.20x)\n", with / without);
    return 0;
}
