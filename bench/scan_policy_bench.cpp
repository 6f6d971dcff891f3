// ScanPolicy::wholeMac.excludes over a million paths shaped like a whole-Mac walk, against the least any
// exclusion test costs: a plain starts_with loop over the same 23 excluded paths.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "inventory/scan_policy.h"

namespace {

// Builds a fixed list of paths from folder and file patterns, then times two exclusion tests over
// it, each as the fastest of five rounds. The list is made before timing, so string building is in
// neither figure. Each test keeps its own hit count, which is printed beside its time so that the
// loops have a used result. The counts are not compared with each other.
std::vector<std::string> walkLikePaths(std::size_t count)
{
    const char* tops[] = {
        "/Applications/Audio Suite.app/Contents",
        "/Applications/Utilities/Disk Tool.app/Contents/Frameworks/Core.framework/Versions/A",
        "/Users/anna/Library/Application Support/Steam/steamapps/common/Game",
        "/Users/anna/Library/Caches/com.example.browser",
        "/Users/anna/Documents/Projekte/Website/node_modules/react",
        "/Users/anna/Library/Audio/Plug-Ins/VST3/Synth.vst3/Contents",
        "/Library/Application Support/Avid/Audio/Plug-Ins/Reverb.aaxplugin/Contents",
        "/System/Library/Frameworks/AppKit.framework/Versions/C",
        "/usr/local/Cellar/python@3.12/3.12.4/Frameworks/Python.framework",
        "/opt/homebrew/Cellar/ffmpeg/7.0/lib",
        "/Users/Shared/Adobe/Installer/Setup.app/Contents",
        "/private/var/folders/xy/abc123/T",
    };
    const char* leaves[] = {"MacOS/Audio Suite",
                            "Info.plist",
                            "Resources/de.lproj/Localizable.strings",
                            "Resources/Assets.car",
                            "libavcodec.61.dylib",
                            "_CodeSignature/CodeResources",
                            "Resources/Icon.icns",
                            "lib/python3.12/site-packages/numpy/core/_multiarray.so"};
    std::vector<std::string> paths;
    paths.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Dividing by 7 makes the leaf change more slowly than the folder, so all 96 pairs occur
        // within 168 paths; with a plain i % 8 only 24 would. For example, i = 7 joins tops[7]
        // with leaves[1], the Info.plist below AppKit.framework.
        paths.push_back(std::string(tops[i % std::size(tops)]) + "/" + leaves[(i / 7) % std::size(leaves)]);
    }
    return paths;
}

} // namespace

int main()
{
    constexpr std::size_t kPaths = 1'000'000;
    const auto paths = walkLikePaths(kPaths);
    const ScanPolicy& policy = ScanPolicy::wholeMac;

    std::size_t baselineHits = 0;
    const double baseline = bench::bestSeconds(5, [&] {
        // Reset in each round, so the printed count covers one pass over the paths and not five.
        baselineHits = 0;
        for (const auto& path : paths) {
            for (const auto& excluded : policy.excludedPaths) {
                // A bare prefix test with no check for a folder boundary; a path that matches
                // nothing costs a comparison with every excluded path.
                if (std::string_view(path).starts_with(excluded)) {
                    ++baselineHits;
                    // Stops at the first match, so a path counts once at most.
                    break;
                }
            }
        }
    });
    std::size_t excludedCount = 0;
    const double excludes = bench::bestSeconds(5, [&] {
        excludedCount = 0;
        for (const auto& path : paths) {
            excludedCount += policy.excludes(path, "/") ? 1 : 0;
        }
    });
    std::printf("scan_policy: %zu paths, root \"/\"\n", kPaths);
    // Seconds per round become nanoseconds per path: 0.05 s over 1,000,000 paths is 50 ns.
    std::printf("  baseline starts_with loop:   %7.1f ns/path  (%zu hits)\n", baseline * 1e9 / kPaths, baselineHits);
    std::printf("  ScanPolicy::wholeMac.excludes: %7.1f ns/path  (%zu excluded)\n", excludes * 1e9 / kPaths,
                excludedCount);
    std::printf("  ratio (excludes / baseline time): %.2fx\n", excludes / baseline);
    return 0;
}
