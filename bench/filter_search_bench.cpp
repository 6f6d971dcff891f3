// Recomputing the table's rows while the user types into the search field, over 50,000 entries: the filter pass
// with one compiled search (what the window runs per keystroke) against the per-call containment test over the
// same names and paths (a collator per call). Both must list the same rows; the target is 16 ms per keystroke.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "bench/bench_support.h"
#include "core/localized_contains.h"
#include "inventory/result_filter.h"

namespace {

std::vector<AppResult> inventory(int count)
{
    // One vendor in ten writes its name with an umlaut, so a tenth of the names and paths are not plain ASCII.
    const char* const vendors[] = {"Adobe",   "Native Instruments", "Waves",     "Über Audio", "Focusrite",
                                   "Arturia", "Spectrasonics",      "FabFilter", "iZotope",    "Soundtoys"};
    const char* const products[] = {"Photoshop", "Kontakt", "Reverb", "Compressor", "Equalizer", "Synth", "Sampler"};
    const char* const folders[] = {"/Applications/", "/Library/Audio/Plug-Ins/Components/",
                                   "/Library/Audio/Plug-Ins/VST3/", "/Users/anna/Library/Audio/Plug-Ins/VST/"};
    std::vector<AppResult> entries;
    entries.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        AppResult app;
        app.name = std::string(vendors[i % 10]) + " " + products[i % 7] + " " + std::to_string(i);
        app.path = std::string(folders[i % 4]) + app.name + (i % 4 == 0 ? ".app" : ".bundle");
        app.kind = i % 4 == 0 ? EntryKind::application : EntryKind::audioUnit;
        app.status = ArchitectureStatus::universal;
        entries.push_back(std::move(app));
    }
    return entries;
}

std::vector<std::size_t> perCallRows(const std::vector<AppResult>& entries, const std::string& search)
{
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        if (localizedCaseInsensitiveContains(entries[row].name, search) ||
            localizedCaseInsensitiveContains(entries[row].path, search)) {
            rows.push_back(row);
        }
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 50000;
    const auto entries = inventory(count);
    // Kept by the window from one keystroke to the next, updated when the list changes.
    SearchSignatures signatures;
    // The signatures are computed when the list arrives (by snapshot during a scan), not per keystroke.
    const double indexing = bench::bestSeconds(1, [&] { signatures.update(entries); });
    const double reindexing = bench::bestSeconds(3, [&] { signatures.update(entries); });
    double perCallTotal = 0;
    int perCallCount = 0;
    std::vector<double> all;
    for (const std::string typed : {"kontakt 12", "über audio s"}) {
        std::vector<double> keystrokes;
        std::printf("filter_search: typing \"%s\" over %d entries\n", typed.c_str(), count);
        for (std::size_t length = 1; length <= typed.size(); ++length) {
            if (length < typed.size() && (typed[length] & 0xc0) == 0x80) {
                continue; // the middle of a character is no keystroke
            }
            ResultFilter filter;
            filter.search = typed.substr(0, length);
            std::vector<std::size_t> rows;
            keystrokes.push_back(bench::bestSeconds(5, [&] { rows = filteredRows(entries, filter, &signatures); }));
            std::vector<std::size_t> reference;
            perCallTotal += bench::bestSeconds(1, [&] { reference = perCallRows(entries, filter.search); });
            ++perCallCount;
            if (rows != reference) {
                std::printf("filter_search: rows differ from the per-call test for \"%s\"\n", filter.search.c_str());
                return 1;
            }
            std::printf("    %-16s %7.2f ms, %zu rows\n", ("\"" + filter.search + "\"").c_str(),
                        keystrokes.back() * 1e3, rows.size());
        }
        all.insert(all.end(), keystrokes.begin(), keystrokes.end());
    }
    std::sort(all.begin(), all.end());
    const double median = all[all.size() / 2];
    const double worst = all.back();
    const double perCall = perCallTotal / double(perCallCount);
    std::printf("  per-call containment (collator per call): %8.2f ms per keystroke (mean)\n", perCall * 1e3);
    std::printf("  filter pass, one compiled search:         %8.2f ms median, %.2f ms worst\n", median * 1e3,
                worst * 1e3);
    std::printf("  signatures of the non-ASCII texts: %.2f ms for a new list, %.2f ms to keep them for the same list\n",
                indexing * 1e3, reindexing * 1e3);
    std::printf("  ratio %.3fx of the per-call baseline; median keystroke %s the 16 ms target, worst %s\n",
                median / perCall, median < 0.016 ? "under" : "OVER", worst < 0.016 ? "under" : "over");
    return 0;
}
