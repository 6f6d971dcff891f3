// 20,000 small plug-in bundles under the standard policy (a snapshot at the start and end of every entry):
// the scan with an observer that hands each snapshot to another thread, as the window does, against none.
#include <cstdio>

#include "bench/bench_support.h"
#include "bench/bench_tree.h"
#include "core/latest_value.h"
#include "inventory/scanner.h"

int main(int argc, char** argv)
{
    const int bundles = argc > 1 ? std::atoi(argv[1]) : 20000;
    bench::TempDir dir;
    const std::string root = dir.path() + "/Components";
    std::printf("scan_observer: building %d bundles ...\n", bundles);
    bench::makePluginTree(root, bundles, 4, "component");

    std::size_t records = Scanner::scan({root}).apps.size(); // warm the caches
    const double without = bench::bestSeconds(3, [&] { records = Scanner::scan({root}).apps.size(); });

    LatestValue<ScanProgress> mailbox;
    std::size_t delivered = 0;
    const double with = bench::bestSeconds(3, [&] {
        ScanControl control;
        records = Scanner::scan({root}, ScanPolicy::standard, control, [&](const ScanProgress& snapshot) {
                      delivered += mailbox.put(snapshot) ? 1 : 0;
                  }).apps.size();
        // What a window does with the newest snapshot: show the growing, sorted list.
        if (const auto last = mailbox.take()) {
            delivered += last->completedResults.size();
        }
    });
    std::printf("  scan without observer: %7.3f s\n", without);
    std::printf("  scan with observer:    %7.3f s\n", with);
    std::printf("  ratio %.2fx (target <= 1.20x)   [%zu records, %zu]\n", with / without, records, delivered);
    return 0;
}
