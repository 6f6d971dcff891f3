// `ResultFilter`: which entries of an inventory the results table lists — category, the attention and warning
// flags, the search text — the four navigation pages that set it, and the counts shown beside it. One
// definition for the window and kelvara-cli. Pure values and functions; a `ResultMatcher` belongs to one thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/localized_contains.h"
#include "inventory/app_result.h"
#include "inventory/search_signatures.h"

// The category filter. The window's integer boundary may hand in any value; one outside the three named ones
// lists what `others` lists but stands for no navigation page.
enum class EntryCategory : int { all = 0, applications = 1, others = 2 };

struct ResultFilter {
    EntryCategory entryFilter = EntryCategory::all;
    bool attentionOnly = false;
    bool warningsOnly = false;
    std::string search; // used as typed: not trimmed

    bool operator==(const ResultFilter&) const = default;
};

// The navigation pages in sidebar order.
enum class ResultPage : std::uint8_t { all, applications, extensions, warnings };
inline constexpr std::array<ResultPage, 4> kAllResultPages = {ResultPage::all, ResultPage::applications,
                                                              ResultPage::extensions, ResultPage::warnings};

// The page's title, which is also the results table's title while the page is shown.
std::string_view pageTitle(ResultPage page);

// Choosing a page sets the category and the warning flag and empties the search; `attentionOnly` is no part of
// a page and keeps its value.
void selectPage(ResultFilter& filter, ResultPage page);

// The page the filter stands for: warnings whenever `warningsOnly` is set, else the category's page. No value
// for a category no page sets (any value other than 0 to 2 lists what page 2 lists, but no row is selected).
std::optional<ResultPage> selectedPage(const ResultFilter& filter);

// The table's title: the selected page's, and "Alle Einträge" for a category of no page.
std::string_view tableTitle(const ResultFilter& filter);

// The filter prepared for one pass over a list: the search is compiled once. The tests run in the order
// category, attention, warning, search; the first failing one drops the entry.
// With the list's signatures the search skips the entries that cannot contain its text; the answers are the same.
class ResultMatcher {
public:
    explicit ResultMatcher(const ResultFilter& filter, const SearchSignatures* signatures = nullptr);

    [[nodiscard]] bool passes(const AppResult& app);

private:
    [[nodiscard]] bool found(const std::string& text);

    ResultFilter m_filter;
    const SearchSignatures* m_signatures;
    std::optional<LocalizedContains> m_search;
};

// The rows of `results` that pass `filter`, in list order.
std::vector<std::size_t> filteredRows(const std::vector<AppResult>& results, const ResultFilter& filter,
                                      const SearchSignatures* signatures = nullptr);

// Every count the window shows beside the table, taken over the whole list whatever the filter.
struct ResultCounts {
    std::size_t all = 0;
    std::size_t applications = 0;
    std::size_t extensions = 0; // every kind but applications: all == applications + extensions
    std::size_t warnings = 0;
    std::size_t evaluated = 0; // entries whose finding rests on a page that was read and analysed

    [[nodiscard]] std::size_t onPage(ResultPage page) const;

    bool operator==(const ResultCounts&) const = default;
};

ResultCounts countResults(const std::vector<AppResult>& results);
