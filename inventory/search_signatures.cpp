/*
 * Rebuilds the signature map from each new result list and answers lookups by text from it.
 */
#include "inventory/search_signatures.h"

void SearchSignatures::update(const std::vector<AppResult>& results)
{
    decltype(m_signatures) kept;
    const auto keep = [&](const std::string& text) {
        if (printableAscii(text) || kept.contains(text)) {
            return;
        }
        // Reused signatures are copied, because m_signatures must stay searchable until the whole
        // list is done.
        const auto known = m_signatures.find(text);
        kept.emplace(text, known != m_signatures.end() ? known->second : m_weights.of(text));
    };
    for (const AppResult& app : results) {
        keep(app.name);
        keep(app.path);
    }
    m_signatures = std::move(kept);
}

const WeightSignature* SearchSignatures::find(std::string_view text) const
{
    // The returned pointer is into the map, so it does not outlive the next update().
    const auto found = m_signatures.find(text);
    return found == m_signatures.end() ? nullptr : &found->second;
}
