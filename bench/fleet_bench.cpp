// The fleet store at scale: many generated reports of many entries each go in with one `kelvara-cli fleet
// add`, then `fleet summary` rolls them up, into a SQLite file and into a PostgreSQL server started for the
// run. Prints reports per second (and the adding process's own processor time, which a machine busy with other
// work leaves comparable), the summary's time and each process's peak memory, and as the baseline
// measured in the same run the rate at which the report reader alone reads the same files.
//
//   fleet_bench [REPORTS [ENTRIES]]   (default 10000 reports of 300 entries)
#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/bench_support.h"
#include "inventory/report_reader.h"
#include "tests/support/postgres_server.h"

namespace {

// Software every machine may hold; each report takes its entries from it, the first ones more often, as a
// fleet has a few programs on every machine and a long tail.
constexpr int kSoftware = 4000;
constexpr std::array kStatuses = {"Apple Silicon", "Universal", "Universal", "Apple Silicon", "Nur Intel",
                                  "Intel-Komponenten", "Unklar"};

std::string quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string entry(int software, int machine, std::mt19937& random)
{
    const std::string name = "Program " + std::to_string(software);
    const std::string status = kStatuses[std::size_t(software) % kStatuses.size()];
    const std::string version = std::to_string(1 + software % 7) + "." + std::to_string((machine + software) % 3);
    const bool warning = status == "Nur Intel";
    const bool finding = random() % 50 == 0;
    std::string out = "{\"name\":" + quoted(name) + ",\"version\":" + quoted(version) +
                      ",\"path\":\"/Applications/" + name + ".app\",\"status\":" + quoted(status) +
                      ",\"components\":[],\"architectures\":\"x86_64\",\"bundleIdentifier\":\"com.example.p" +
                      std::to_string(software) + "\",\"kind\":\"Programm\",\"hasWarning\":" +
                      (warning ? "true" : "false") + ",\"needsAttention\":true,\"assessment\":\"\",\"vendorFinding\":";
    out += finding ? "{\"status\":\"Keine macOS-28-Aussage\",\"source\":\"https://vendor.example/\","
                     "\"checkedAt\":\"2025-05-06T07:08:09Z\",\"evidence\":\"\",\"note\":\"\"}}"
                   : "null}";
    return out;
}

// Writes the reports and returns their paths.
std::vector<std::string> generate(const std::string& folder, int reports, int entries)
{
    std::mt19937 random(20251216);
    std::geometric_distribution<int> tail(0.002);
    std::vector<std::string> files;
    files.reserve(std::size_t(reports));
    for (int machine = 0; machine < reports; ++machine) {
        std::string text = "{\"kelvaraVersion\":\"0.1.0\",\"scannedAt\":\"2025-06-01T" +
                           std::string(machine % 24 < 10 ? "0" : "") + std::to_string(machine % 24) +
                           ":00:00Z\",\"machine\":{\"name\":\"mac-" + std::to_string(machine) +
                           "\",\"system\":\"macOS 15.5\",\"architecture\":\"arm64\"},\"apps\":[";
        std::vector<bool> taken(kSoftware);
        for (int i = 0; i < entries; ++i) {
            int software = tail(random) % kSoftware;
            while (taken[std::size_t(software)]) {
                software = (software + 1) % kSoftware;
            }
            taken[std::size_t(software)] = true;
            text += (i == 0 ? "" : ",") + entry(software, machine, random);
        }
        text += "],\"warnings\":[],\"cancelled\":false}\n";
        files.push_back(folder + "/mac-" + std::to_string(machine) + ".json");
        std::ofstream(files.back(), std::ios::binary) << text;
    }
    return files;
}

struct Run {
    int exitStatus = -1;
    double seconds = 0;
    double cpuSeconds = 0; // its own, in user and system mode: what a machine shared with other work still shows
    long peakKiB = 0;
};

// Runs the program with its output thrown away; its wall time and peak resident memory.
Run run(const std::vector<std::string>& arguments)
{
    Run result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::FILE* null = std::fopen("/dev/null", "w");
        ::dup2(::fileno(null), STDOUT_FILENO);
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.peakKiB = usage.ru_maxrss;
    const auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return result;
}

void measure(const char* engine, const std::string& target, const std::vector<std::string>& files,
             double baselinePerSecond)
{
    std::vector<std::string> add = {KELVARA_CLI_PATH, "fleet", "add", "--db", target};
    add.insert(add.end(), files.begin(), files.end());
    const Run ingest = run(add);
    const Run summary = run({KELVARA_CLI_PATH, "fleet", "summary", "--db", target, "--format", "json"});
    const Run html = run({KELVARA_CLI_PATH, "fleet", "summary", "--db", target, "--format", "html", "--top", "200"});
    const double perSecond = double(files.size()) / ingest.seconds;
    std::printf("%-10s  add: %6.0f reports/s (%5.1f s, cpu %5.1f s, exit %d, peak %5.1f MB; %.2fx the reader alone)\n",
                engine, perSecond, ingest.seconds, ingest.cpuSeconds, ingest.exitStatus, double(ingest.peakKiB) / 1024,
                baselinePerSecond / perSecond);
    std::printf("%-10s  summary json: %.3f s (exit %d, peak %5.1f MB), html top 200: %.3f s\n", engine,
                summary.seconds, summary.exitStatus, double(summary.peakKiB) / 1024, html.seconds);
}

} // namespace

int main(int argc, char** argv)
{
    const int reports = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int entries = argc > 2 ? std::atoi(argv[2]) : 300;
    bench::TempDir folder;
    std::printf("fleet: %d reports x %d entries\n", reports, entries);
    const auto files = generate(folder.path(), reports, entries);
    // The generated reports (over a gigabyte by default) go to the disk now: written back while the store is
    // timed, they would be charged to the store's own writes.
    ::sync();

    // The baseline: the report reader alone over the same files, in this process.
    std::size_t read = 0;
    const double readSeconds = bench::bestSeconds(1, [&] {
        for (const std::string& file : files) {
            std::ifstream in(file, std::ios::binary);
            const auto report = ReportReader::read(in, [&](AppResult&&) { ++read; });
            if (std::holds_alternative<std::string>(report)) {
                std::fprintf(stderr, "%s: %s\n", file.c_str(), std::get<std::string>(report).c_str());
            }
        }
    });
    const double baseline = double(files.size()) / readSeconds;
    std::printf("baseline    reader alone: %6.0f reports/s (%zu entries)\n", baseline, read);

    measure("SQLite", folder.path() + "/fleet.sqlite", files, baseline);
    PostgresServer postgres;
    if (!postgres.problem().empty()) {
        std::printf("PostgreSQL  left out: %s\n", postgres.problem().c_str());
        return 0;
    }
    measure("PostgreSQL", postgres.newDatabase(), files, baseline);
    return 0;
}
