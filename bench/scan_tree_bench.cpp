// kelvara-cli scan against a minimal C walker that only opens and reads the first 8 KiB of every regular file:
// the floor any scan of a tree has to pay. Two shapes: a wide tree (2,000 bundles of 100 files) and an
// entry-dense one (20,000 small plug-in bundles, as in a producer's plug-in folders). Then system calls per
// entry on both sides, and the scan's peak memory at 5,000 and 50,000 entries for each output format.
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <sstream>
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

void runBaseline(const std::string& root)
{
    ::_exit(baselineWalk(root) > 0 ? 0 : 1);
}

// The command measured: this build's, or another one named in KELVARA_CLI (to compare two builds).
const char* cliPath()
{
    const char* given = std::getenv("KELVARA_CLI");
    return given != nullptr && *given != '\0' ? given : KELVARA_CLI_PATH;
}

void runScan(const std::string& root, const char* format, const std::string& output)
{
    ::execl(cliPath(), cliPath(), "scan", "--no-default-roots", "--no-progress", "--format", format,
            "--output", output.c_str(), root.c_str(), nullptr);
}

// System calls of one run of `argv`, counted by strace in a child; 0 when strace is not there.
double systemCalls(const std::vector<std::string>& argv, const std::string& scratch)
{
    const std::string summary = scratch + "/strace.txt";
    std::string command = "strace -f -c -o '" + summary + "'";
    for (const auto& arg : argv) {
        command += " '" + arg + "'";
    }
    command += " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        return 0;
    }
    // The closing "total" row: "100.00  <seconds>  <usecs/call>  <calls>  <errors>  total".
    std::ifstream in(summary);
    std::string line;
    double calls = 0;
    while (std::getline(in, line)) {
        if (line.find(" total") != std::string::npos) {
            std::istringstream fields(line);
            double percent = 0;
            double seconds = 0;
            fields >> percent >> seconds;
            std::string next;
            std::vector<std::string> rest;
            while (fields >> next) {
                rest.push_back(next);
            }
            // Without a usecs/call column the call count comes first.
            calls = rest.size() >= 3 ? std::stod(rest[rest.size() - 3]) : std::stod(rest.front());
        }
    }
    return calls;
}

void compareWithFloor(const char* title, const std::string& root, int entries, double target,
                      const std::string& scratch, const std::string& baselineBinary)
{
    const std::string output = scratch + "/out.json";
    (void)measured([&] { runBaseline(root); }); // warm the caches for both sides alike
    const Run walker = best(3, [&] { return measured([&] { runBaseline(root); }); });
    const Run cli = best(3, [&] { return measured([&] { runScan(root, "json", output); }); });
    std::printf("%s\n", title);
    std::printf("  baseline C walker (open + read 8 KiB of every file): %7.3f s wall, %7.3f s cpu\n", walker.wall,
                walker.cpu);
    std::printf("  kelvara-cli scan (json to a file):                    %7.3f s wall, %7.3f s cpu\n", cli.wall,
                cli.cpu);
    std::printf("  ratio %.2fx wall, %.2fx cpu (target <= %.2fx)\n", cli.wall / walker.wall, cli.cpu / walker.cpu,
                target);
    const double floorCalls = systemCalls({baselineBinary, "--walk", root}, scratch);
    const double scanCalls = systemCalls(
        {cliPath(), "scan", "--no-default-roots", "--no-progress", "--format", "json", "--output", output, root},
        scratch);
    if (floorCalls > 0 && scanCalls > 0) {
        std::printf("  system calls per entry: %.1f (baseline %.1f)\n", scanCalls / entries, floorCalls / entries);
    } else {
        std::printf("  system calls per entry: strace is not available\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--walk") {
        runBaseline(argv[2]); // the baseline alone, for strace to count
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each figure shows as soon as it is measured
    bench::TempDir dir;
    const std::string scratch = dir.path();

    const std::string wide = scratch + "/Wide";
    std::printf("scan_tree: building the wide tree (2,000 bundles x 100 files) ...\n");
    bench::makePluginTree(wide, 2000, 100, "vst3");
    compareWithFloor("wide tree, 2,000 bundles x 100 files:", wide, 2000, 1.1, scratch, argv[0]);
    std::filesystem::remove_all(wide);

    const std::string dense = scratch + "/Dense";
    std::printf("scan_tree: building the entry-dense tree (20,000 bundles x 4 files) ...\n");
    bench::makePluginTree(dense, 20000, 4, "component");
    compareWithFloor("entry-dense tree, 20,000 bundles x 4 files:", dense, 20000, 1.2, scratch, argv[0]);
    std::filesystem::remove_all(dense);

    std::printf("peak memory of kelvara-cli scan (report to a file):\n");
    const std::string small = scratch + "/Small";
    const std::string large = scratch + "/Large";
    bench::makePluginTree(small, 5000, 2, "vst");
    bench::makePluginTree(large, 50000, 2, "vst");
    for (const char* format : {"json", "csv", "table"}) {
        const std::string output = scratch + "/out." + format;
        const Run atSmall = measured([&] { runScan(small, format, output); });
        const Run atLarge = measured([&] { runScan(large, format, output); });
        const double perEntryKiB = (atLarge.peakMiB - atSmall.peakMiB) * 1024.0 / 45000.0;
        std::printf("  %-5s  5,000 entries %6.1f MiB, 50,000 entries %6.1f MiB, growth %.2f KiB per entry "
                    "(target <= 0.60; 200,000 entries ~ %.0f MiB)\n",
                    format, atSmall.peakMiB, atLarge.peakMiB, perEntryKiB,
                    atSmall.peakMiB + perEntryKiB * 195000.0 / 1024.0);
    }
    return 0;
}
