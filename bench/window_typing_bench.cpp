// Typing into the search field with 50,000 and 200,000 entries listed (or the counts given as arguments): each
// keystroke through the workspace alone (the filter, counts and models) against the same keystroke in a real
// window offscreen, up to its next rendered frame, and an idle frame of that window as the frame's own cost.
// Prints medians, the worst keystroke, the ratio of the window's keystroke to the bare keystroke plus an idle
// frame (target: at most 1.5x, and under 16 ms per keystroke), and how much the window's memory grew by its scan
// per entry (target: at most 1 KiB), and how much of that the allocator has handed out, as against what it keeps
// for reuse. The scan's time, through the workspace alone and in the window, shows what
// the window adds to a scan.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include <QApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>

#include "app/desktop_services.h"
#include "app/kelvara_app.h"
#include "bench/bench_support.h"
#include "bench/bench_tree.h"
#include "core/freed_memory.h"
#include "tests/support/memory_preferences.h"
#include "tests/workspace/scripted_platform.h"
#include "workspace/scan_session.h"
#include "workspace/workspace.h"

Q_IMPORT_QML_PLUGIN(KelvaraPlugin)

namespace {

void scanToEnd(Workspace& workspace)
{
    QSignalSpy ended(workspace.scanSession(), &ScanSession::scanningChanged);
    workspace.scanSession()->scan();
    while (workspace.scanSession()->scanning()) {
        ended.wait(120'000);
    }
}

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times.empty() ? 0 : times[times.size() / 2];
}

// Types the text a character at a time, then deletes it again; `each` runs after every keystroke.
std::vector<double> typeAndErase(Workspace& workspace, const QString& text, const std::function<void()>& each)
{
    std::vector<double> times;
    for (int round = 0; round < 3; ++round) {
        for (int length = 1; length <= int(text.size()) * 2; ++length) {
            const int shown = length <= text.size() ? length : int(text.size()) * 2 - length;
            const auto start = std::chrono::steady_clock::now();
            workspace.setSearch(text.left(shown));
            each();
            times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
    }
    return times;
}

// What the allocator has handed out and not been given back, in bytes: the part of the resident memory that is
// in use, as against what the allocator keeps for reuse.
double allocatedBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// The resident memory of this process, in bytes.
double residentBytes()
{
    long pages = 0;
    long resident = 0;
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

void measure(int bundles)
{
    bench::TempDir home;
    std::printf("window_typing: building %d bundles ...\n", bundles);
    for (const char* folder : {"/Library", "/Library/Audio", "/Library/Audio/Plug-Ins"}) {
        ::mkdir((home.path() + folder).c_str(), 0755);
    }
    bench::makePluginTree(home.path() + "/Library/Audio/Plug-Ins/Components", bundles, 2, "component");

    ScriptedPlatform platform;
    platform.home = QString::fromStdString(home.path());
    MemoryPreferences preferences;
    double keystroke = 0;
    double bareScan = 0;
    {
        Workspace bare(platform, preferences);
        bareScan = bench::bestSeconds(1, [&] { scanToEnd(bare); });
        keystroke = median(typeAndErase(bare, QStringLiteral("Plugin4711"), [] { QCoreApplication::processEvents(); }));
    }

    QQmlEngine engine;
    KelvaraApp app(engine, preferences,
                   [&] { return std::make_unique<DesktopServices>(QString::fromStdString(home.path())); });
    QQuickWindow* window = app.openWindow();
    window->grabWindow();
    // What the workspace alone freed would otherwise be counted as the window's before, and reused by its scan.
    returnFreedMemory();
    const double before = residentBytes();
    const double allocatedBefore = allocatedBytes();
    auto* shown = window->property("workspace").value<Workspace*>();
    const double windowScan = bench::bestSeconds(1, [&] {
        scanToEnd(*shown);
        window->grabWindow();
    });
    const double grown = residentBytes() - before;
    const double allocated = allocatedBytes() - allocatedBefore;

    std::vector<double> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(bench::bestSeconds(1, [&] { window->grabWindow(); }));
    }
    const double frame = median(idle);
    const std::vector<double> typed = typeAndErase(*shown, QStringLiteral("Plugin4711"), [&] {
        QCoreApplication::processEvents();
        window->grabWindow();
    });
    const double windowed = median(typed);
    const double worst = *std::max_element(typed.begin(), typed.end());
    const std::size_t entries = shown->results().size();

    std::printf("  entries listed:                    %zu\n", entries);
    std::printf("  scan, workspace alone:             %6.2f s; in the window to its frame: %6.2f s\n", bareScan,
                windowScan);
    std::printf("  keystroke, workspace alone:        median %6.2f ms\n", keystroke * 1e3);
    std::printf("  idle frame of the window:          median %6.2f ms\n", frame * 1e3);
    std::printf("  keystroke in the window to frame:  median %6.2f ms, worst %6.2f ms (target: median < 16 ms)\n",
                windowed * 1e3, worst * 1e3);
    std::printf("  ratio %.2fx against workspace alone plus an idle frame (target <= 1.50x)\n",
                windowed / (keystroke + frame));
    std::printf("  window's memory grown by the scan: %6.1f MiB, %.2f KiB per entry (target <= 1 KiB)\n",
                grown / (1 << 20), entries > 0 ? grown / 1024 / double(entries) : 0.0);
    std::printf("  of it allocated and in use:        %6.1f MiB, %.2f KiB per entry\n", allocated / (1 << 20),
                entries > 0 ? allocated / 1024 / double(entries) : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QApplication application(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty()) {
        sizes = {50'000, 200'000};
    }
    for (const int bundles : sizes) {
        measure(bundles);
    }
    return 0;
}
