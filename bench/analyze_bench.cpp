// Statement analysis of 2 MB page texts full of macOS 28 sentences: hits, hedged and unassigned sentences,
// sentences just under and far over the 900-character cap, one huge line. Baseline: the same analysis of a
// 2 MB text without any macOS 28 mention (splitting and searching only), measured in the same run.
#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "manufacturer/vendor_parser.h"

namespace {

constexpr std::size_t kTextSize = 2 * 1024 * 1024;

} // namespace

int main()
{
    AppResult app;
    app.name = "Microsoft Word";
    app.version = "16.89";
    const VendorSource source{"https://vendor.example/", {app.name, "Word", "Microsoft Word"}, false};
    auto time = [&](const std::string& text) {
        return bench::bestSeconds(3, [&] { VendorParser::analyze(text, app, source); });
    };

    const double baseline =
        time(bench::repeated("Word 16.89 requires macOS 14 or later. See the table below.\n", kTextSize));
    std::printf("analyze on 2 MB texts; baseline without any macOS 28 mention: %.1f ms\n", baseline * 1e3);
    const std::string nearCap = std::string(880, 'x') + " macOS 28.\n";
    const std::string overCap = std::string(5000, 'y') + " macOS 28 " + std::string(5000, ' ') + "z.\n";
    const std::pair<const char*, std::string> texts[] = {
        {"hit sentences on one line", bench::repeated("Word 16.89 is compatible with macOS 28. ", kTextSize)},
        {"hit sentences, one per line", bench::repeated("Microsoft Word 16.89 runs on macOS 28.\n", kTextSize)},
        {"hedged sentences", bench::repeated("Word 16.89 only runs on macOS 28 beta? ", kTextSize)},
        {"unassigned mentions", bench::repeated("Other 1.0 runs on macOS 28. ", kTextSize)},
        {"sentences just under the cap", bench::repeated(nearCap, kTextSize)},
        {"sentences far over the cap", bench::repeated(overCap, kTextSize)},
        {"white space between mentions", bench::repeated("macOS    28   .      \t    ", kTextSize)},
        {"one line without sentence breaks", bench::repeated("word 16.89 runs on macos 28. ", kTextSize)},
    };
    double worst = 0;
    for (const auto& [name, text] : texts) {
        const double seconds = time(text);
        worst = std::max(worst, seconds);
        std::printf("  %-34s %8.1f ms  ratio to baseline %.2f\n", name, seconds * 1e3, seconds / baseline);
    }
    std::printf("  worst case: %.1f ms for 2 MB (ratio to baseline %.2f)\n", worst * 1e3, worst / baseline);
    return 0;
}
