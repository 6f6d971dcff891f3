// kelvara-cli scan over ~2,000 bundles of 100 files each, against a minimal C walker that only opens and reads
// the first 8 KiB of every regular file: the floor any scan of that tree has to pay. Also the scan's peak memory.
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <functional>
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

struct Run {
    double wall = 0; // seconds
    double cpu = 0;  // user + system seconds: steadier than wall time on a busy machine
    double peakMiB = 0;
};

// Runs `work` in a child process and measures it there, so both sides pay for a process of their own.
template <class Work> Run measured(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        work();
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the measured process failed\n");
        std::exit(1);
    }
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {wall.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime), double(usage.ru_maxrss) / 1024.0};
}

Run best(int rounds, const std::function<Run()>& once)
{
    Run out{1e300, 1e300, 0};
    for (int i = 0; i < rounds; ++i) {
        const Run run = once();
        out.wall = std::min(out.wall, run.wall);
        out.cpu = std::min(out.cpu, run.cpu);
        out.peakMiB = std::max(out.peakMiB, run.peakMiB);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    const int bundles = argc > 1 ? std::atoi(argv[1]) : 2000;
    bench::TempDir dir;
    const std::string root = dir.path() + "/Plug-Ins";
    std::printf("scan_tree: building %d bundles x 100 files ...\n", bundles);
    bench::makePluginTree(root, bundles, 100, "vst3");

    const std::string output = dir.path() + "/out.json";
    const auto baseline = [&] { return measured([&] { ::_exit(baselineWalk(root) > 0 ? 0 : 1); }); };
    const auto scan = [&] {
        return measured([&] {
            ::execl(KELVARA_CLI_PATH, KELVARA_CLI_PATH, "scan", "--no-default-roots", "--no-progress", "--format",
                    "json", "--output", output.c_str(), root.c_str(), nullptr);
        });
    };
    (void)baseline(); // warm the caches for both sides alike
    const Run walker = best(3, baseline);
    const Run cli = best(3, scan);
    std::printf("  baseline C walker (open + read 8 KiB of every file): %7.3f s wall, %7.3f s cpu\n", walker.wall,
                walker.cpu);
    std::printf("  kelvara-cli scan (json to a file):                    %7.3f s wall, %7.3f s cpu, peak %.1f MiB\n",
                cli.wall, cli.cpu, cli.peakMiB);
    std::printf("  ratio %.2fx wall, %.2fx cpu (target <= 1.30x); peak memory %.1f MiB (target <= 150)\n",
                cli.wall / walker.wall, cli.cpu / walker.cpu, cli.peakMiB);
    return 0;
}
