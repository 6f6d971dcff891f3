/*
 * Translates between navigation pages and filter settings, picks the rows of a list that pass a
 * filter, and counts a list by page. filteredRows builds one ResultMatcher per pass and asks it
 * about each entry in turn. The result is a list of indices into the vector passed in, so they
 * lose their meaning once that vector is reordered or shortened.
 */
#include "inventory/result_filter.h"

namespace {

// Indexed by the numeric value of ResultPage, so the order must match the enumerators: extensions
// is 2 and yields "Erweiterungen".
constexpr std::string_view kPageTitles[] = {"Alle Einträge", "Programme", "Erweiterungen", "Warnungen"};

} // namespace

std::string_view pageTitle(ResultPage page)
{
    return kPageTitles[static_cast<std::size_t>(page)];
}

void selectPage(ResultFilter& filter, ResultPage page)
{
    // The warnings page also gets category all, so entries of every kind can appear on it.
    filter.entryFilter = page == ResultPage::applications ? EntryCategory::applications
                         : page == ResultPage::extensions ? EntryCategory::others
                                                          : EntryCategory::all;
    filter.warningsOnly = page == ResultPage::warnings;
    filter.search.clear();
}

std::optional<ResultPage> selectedPage(const ResultFilter& filter)
{
    // Tested before the category, because the warnings page shares category all with the first
    // page and would otherwise read back as that one.
    if (filter.warningsOnly) {
        return ResultPage::warnings;
    }
    switch (filter.entryFilter) {
    case EntryCategory::all: return ResultPage::all;
    case EntryCategory::applications: return ResultPage::applications;
    case EntryCategory::others: return ResultPage::extensions;
    }
    return std::nullopt;
}

std::string_view tableTitle(const ResultFilter& filter)
{
    return pageTitle(selectedPage(filter).value_or(ResultPage::all));
}

ResultMatcher::ResultMatcher(const ResultFilter& filter, const SearchSignatures* signatures)
    : m_filter(filter), m_signatures(signatures)
{
    if (!filter.search.empty()) {
        m_search.emplace(filter.search);
    }
}

bool ResultMatcher::passes(const AppResult& app)
{
    const bool application = app.kind == EntryKind::application;
    const EntryCategory category = m_filter.entryFilter;
    // Any category other than all and applications drops applications: with the value 7, an
    // application fails here and every other kind goes on.
    if (category == EntryCategory::applications ? !application : category != EntryCategory::all && application) {
        return false;
    }
    if (m_filter.attentionOnly && !app.needsAttention()) {
        return false;
    }
    if (m_filter.warningsOnly && !app.hasWarning()) {
        return false;
    }
    // Without a search text m_search is empty and the entry passes; this check must come before
    // found, which dereferences it. The path is searched only when the name does not match.
    return !m_search || found(app.name) || found(app.path);
}

bool ResultMatcher::found(const std::string& text)
{
    // Plain ASCII needs no signature; looking one up would cost more than the answer.
    const bool lookUp = m_signatures != nullptr && !printableAscii(text);
    return m_search->in(text, lookUp ? m_signatures->find(text) : nullptr);
}

std::vector<std::size_t> filteredRows(const std::vector<AppResult>& results, const ResultFilter& filter,
                                      const SearchSignatures* signatures)
{
    ResultMatcher matcher(filter, signatures);
    std::vector<std::size_t> rows;
    // The names and paths a search reads lie scattered over the heap: over a large list a pass would mostly wait
    // for memory, so the texts a few rows ahead are asked for while the current one is tested.
    constexpr std::size_t kAhead = 8;
    const bool searching = !filter.search.empty();
    for (std::size_t row = 0; row < results.size(); ++row) {
        // With 10 rows, rows 0 and 1 request the texts of rows 8 and 9, and later rows request
        // nothing.
        if (searching && row + kAhead < results.size()) {
            const AppResult& ahead = results[row + kAhead];
            for (const std::string* text : {&ahead.name, &ahead.path}) {
                // One request per 64 bytes: a text of 130 bytes gets three, at offsets 0, 64 and
                // 128.
                for (std::size_t line = 0; line < text->size(); line += 64) {
                    __builtin_prefetch(text->data() + line);
                }
            }
        }
        if (matcher.passes(results[row])) {
            rows.push_back(row);
        }
    }
    return rows;
}

std::size_t ResultCounts::onPage(ResultPage page) const
{
    switch (page) {
    case ResultPage::all: return all;
    case ResultPage::applications: return applications;
    case ResultPage::extensions: return extensions;
    case ResultPage::warnings: return warnings;
    }
    return 0;
}

ResultCounts countResults(const std::vector<AppResult>& results)
{
    ResultCounts counts;
    counts.all = results.size();
    for (const AppResult& app : results) {
        counts.applications += app.kind == EntryKind::application ? 1 : 0;
        counts.warnings += app.hasWarning() ? 1 : 0;
        counts.evaluated += app.vendorFinding && isEvaluated(app.vendorFinding->status) ? 1 : 0;
    }
    // Needs the finished application count, so it follows the loop.
    counts.extensions = counts.all - counts.applications;
    return counts;
}
