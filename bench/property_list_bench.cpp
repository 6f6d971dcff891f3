// What the nesting and work checks add to reading bundle information: PropertyListBounds::buildable alone
// against the whole PropertyList::bundleInfo (check plus libplist) on a typical Info.plist and on a large
// flat one, and how fast the check refuses hostile lists at the 16 MiB cap, against a plain byte count.
#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/bench_support.h"
#include "inventory/property_list.h"
#include "inventory/property_list_bounds.h"

namespace {

std::string infoPlist(int documentTypes)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (int i = 0; i < 30; ++i) {
        text += "\t<key>Key" + std::to_string(i) + "</key>\n\t<string>Value &amp; more " + std::to_string(i) +
                "</string>\n";
    }
    text += "\t<key>CFBundleDocumentTypes</key>\n\t<array>\n";
    for (int i = 0; i < documentTypes; ++i) {
        text += "\t\t<dict>\n\t\t\t<key>CFBundleTypeName</key>\n\t\t\t<string>Type " + std::to_string(i) +
                "</string>\n\t\t\t<key>LSItemContentTypes</key>\n\t\t\t<array><string>com.example.t" +
                std::to_string(i) + "</string></array>\n\t\t</dict>\n";
    }
    return text + "\t</array>\n\t<key>CFBundleName</key>\n\t<string>Bench</string>\n</dict>\n</plist>\n";
}

void compare(const char* name, const std::string& bytes, int rounds)
{
    std::size_t sink = 0;
    const double check = bench::bestSeconds(rounds, [&] { sink += PropertyListBounds::buildable(bytes) ? 1 : 0; });
    const double read = bench::bestSeconds(rounds, [&] { sink += PropertyList::bundleInfo(bytes) ? 1 : 0; });
    std::printf("  %-34s %9zu bytes: check %9.1f us, whole read %9.1f us, ratio %.3f   [sink %zu]\n", name,
                bytes.size(), check * 1e6, read * 1e6, check / read, sink);
}

void refuse(const char* name, const std::string& bytes)
{
    std::size_t sink = 0;
    const double count = bench::bestSeconds(3, [&] { sink += std::count(bytes.begin(), bytes.end(), '<'); });
    const double check = bench::bestSeconds(3, [&] { sink += PropertyListBounds::buildable(bytes) ? 1 : 0; });
    std::printf("  %-34s %9zu bytes: refused in %8.2f ms, ratio to a byte count %.2f   [sink %zu]\n", name,
                bytes.size(), check * 1e3, check / count, sink);
}

} // namespace

int main()
{
    constexpr std::size_t kCap = 16u << 20;
    std::printf("property_list: the check against the whole read\n");
    compare("typical Info.plist", infoPlist(12), 2000);
    // Each document type adds seven values; this list stays just within the check's value limit.
    compare("large flat list", infoPlist(int(PropertyListBounds::kMostValues / 7) - 100), 5);
    std::printf("property_list: hostile lists at the cap\n");
    const std::string head = "<plist><dict><key>CFBundleName</key><string>x</string><key>k</key>";
    refuse("nested arrays", head + bench::repeated("<array>", kCap - head.size()));
    refuse("a dictionary of numbered keys", head + "<dict>" + bench::repeated("<key>k</key><true/>", kCap));
    refuse("one text of entities", head + "<string>" + bench::repeated("&amp;", kCap));
    return 0;
}
