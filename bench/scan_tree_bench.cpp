// kelvara-cli scan over ~2,000 bundles of 100 files each, against a minimal C walker that only opens and reads
// the first 8 KiB of every regular file: the floor any scan of that tree has to pay. Also the scan's peak memory.
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

#include "bench/bench_support.h"
#include "bench/bench_tree.h"

namespace {

std::size_t baselineWalk(const std::string& folder)
{
    std::size_t bytes = 0;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    char buffer[8192];
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') {
            continue;
        }
        const std::string path = folder + "/" + entry->d_name;
        if (entry->d_type == DT_DIR) {
            bytes += baselineWalk(path);
        } else if (entry->d_type == DT_REG) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            bytes += std::size_t(::read(fd, buffer, sizeof buffer));
            ::close(fd);
        }
    }
    ::closedir(dir);
    return bytes;
}

// Runs the CLI once; returns its peak resident memory in MiB.
double runCli(const std::string& root, const std::string& output)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl(KELVARA_CLI_PATH, KELVARA_CLI_PATH, "scan", "--no-default-roots", "--no-progress", "--format", "json",
                "--output", output.c_str(), root.c_str(), nullptr);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "kelvara-cli failed\n");
        std::exit(1);
    }
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char** argv)
{
    const int bundles = argc > 1 ? std::atoi(argv[1]) : 2000;
    bench::TempDir dir;
    const std::string root = dir.path() + "/Plug-Ins";
    std::printf("scan_tree: building %d bundles x 100 files ...\n", bundles);
    bench::makePluginTree(root, bundles, 100, "vst3");

    std::size_t sink = baselineWalk(root);  // warm the caches for both sides alike
    const double baseline = bench::bestSeconds(3, [&] { sink += baselineWalk(root); });
    double peak = 0;
    const double scan = bench::bestSeconds(3, [&] { peak = std::max(peak, runCli(root, dir.path() + "/out.json")); });
    std::printf("  baseline C walker (open + read 8 KiB of every file): %7.3f s\n", baseline);
    std::printf("  kelvara-cli scan (json to a file):                    %7.3f s\n", scan);
    std::printf("  ratio %.2fx (target <= 1.30x), peak memory %.1f MiB (target <= 150)   [sink %zu]\n",
                scan / baseline, peak, sink);
    return 0;
}
