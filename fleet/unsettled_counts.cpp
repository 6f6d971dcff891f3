#include "fleet/unsettled_counts.h"

#include <algorithm>

#include "inventory/app_result.h"

namespace {

// Rows held at most: some tens of megabytes. A batch of ordinary reports stays far below; a report of a million
// different programs gives up rather than holding them all.
constexpr std::size_t kMaxRows = 200000;

// The fields of a software counted besides its lists.
constexpr std::uint8_t kMachines = UnsettledCounts::kLists;
constexpr std::uint8_t kBlocked = kMachines + 1;
constexpr std::uint8_t kAttention = kMachines + 2;

} // namespace

void UnsettledCounts::beginReport()
{
    dropReport();
    ++m_report;
}

void UnsettledCounts::addEntry(std::string_view identity, const AppResult& app, bool warning, bool attention)
{
    if (!m_usable) {
        return;
    }
    auto found = m_software.find(identity);
    if (found == m_software.end()) {
        found = m_software.emplace(std::string(identity), Software()).first;
        ++m_rows;
    }
    Software& software = found->second;
    count(software, kMachines);
    if (warning) {
        count(software, kBlocked);
    }
    if (attention) {
        count(software, kAttention);
    }
    const std::string_view kind = rawValue(app.kind);
    for (const auto& [list, value] :
         {std::pair{versions, std::string_view(app.version)}, std::pair{names, std::string_view(app.name)},
          std::pair{kinds, kind}, std::pair{statuses, rawValue(app.status)}}) {
        auto& values = software.lists[list];
        const std::string_view text = value; // clang before 16 cannot capture a structured binding
        auto it = std::find_if(values.begin(), values.end(), [&](const auto& held) { return held.first == text; });
        if (it == values.end()) {
            values.emplace_back(std::string(text), Count());
            it = values.end() - 1;
            ++m_rows;
        }
        count(software, list, std::uint32_t(it - values.begin()));
    }
    if (m_rows > kMaxRows) {
        giveUp();
    }
}

UnsettledCounts::Count& UnsettledCounts::at(const Added& added)
{
    switch (added.field) {
    case kMachines: return added.software->machines;
    case kBlocked: return added.software->blocked;
    case kAttention: return added.software->attention;
    default: return added.software->lists[added.field][added.index].second;
    }
}

void UnsettledCounts::count(Software& software, std::uint8_t field, std::uint32_t index)
{
    const Added added{.software = &software, .index = index, .field = field};
    Count& count = at(added);
    // Once per report, however often the report names the same software or value.
    if (count.report != m_report) {
        count.report = m_report;
        ++count.machines;
        m_added.push_back(added);
    }
}

void UnsettledCounts::keep(std::int64_t id)
{
    if (m_usable) {
        m_reports.push_back(id);
    }
    m_added.clear();
}

void UnsettledCounts::dropReport()
{
    for (const Added& added : m_added) {
        --at(added).machines;
    }
    m_added.clear();
}

void UnsettledCounts::giveUp()
{
    clear();
    m_usable = false;
}

void UnsettledCounts::clear()
{
    // Swapped with empty ones: clear() would keep the buckets of a large batch.
    m_software = {};
    m_added = {};
    m_reports = {};
    m_rows = 0;
    m_usable = true;
}
