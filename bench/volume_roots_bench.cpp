// ScanLocations::volumeRoots over a volume with 10,000 user folders, against the same set-up with 1,000: the
// roots of every home are merged into one list without repeats, so ten times the users should cost about ten
// times the time (a ratio near 10), not a hundred.
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "inventory/scan_locations.h"

namespace {

// A volume folder whose "Users" holds `users` empty home folders.
std::string volumeWithUsers(const bench::TempDir& temp, std::size_t users)
{
    const std::string volume = temp.path() + "/volume-" + std::to_string(users);
    for (std::size_t i = 0; i < users; ++i) {
        std::filesystem::create_directories(volume + "/Users/user" + std::to_string(i));
    }
    return volume;
}

} // namespace

int main()
{
    constexpr std::size_t kBaselineUsers = 1'000;
    constexpr std::size_t kUsers = 10'000;
    const bench::TempDir temp;
    const std::string small = volumeWithUsers(temp, kBaselineUsers);
    const std::string large = volumeWithUsers(temp, kUsers);

    std::size_t smallRoots = 0;
    const double baseline =
        bench::bestSeconds(5, [&] { smallRoots = ScanLocations::volumeRoots(small, true, {}).size(); });
    std::size_t largeRoots = 0;
    const double measured =
        bench::bestSeconds(3, [&] { largeRoots = ScanLocations::volumeRoots(large, true, {}).size(); });
    std::printf("volume_roots: whole-Mac roots of a volume, %zu against %zu user folders\n", kUsers, kBaselineUsers);
    std::printf("  baseline %6zu users: %8.2f ms  (%zu roots, %.2f us/user)\n", kBaselineUsers, baseline * 1e3,
                smallRoots, baseline * 1e6 / kBaselineUsers);
    std::printf("  measured %6zu users: %8.2f ms  (%zu roots, %.2f us/user)\n", kUsers, measured * 1e3, largeRoots,
                measured * 1e6 / kUsers);
    std::printf("  ratio (measured / baseline time, %zux the users): %.1fx\n", kUsers / kBaselineUsers,
                measured / baseline);
    return 0;
}
