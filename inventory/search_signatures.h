// `SearchSignatures`: the collation weight signatures of an inventory's names and paths that are not plain
// ASCII, kept from one filter pass to the next so that a search runs ICU only on the entries that can contain
// its text (plain ASCII texts are decided without ICU anyway). One thread at a time.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/localized_contains.h"
#include "inventory/app_result.h"

class SearchSignatures {
public:
    // Keeps the signatures of the texts in `results`: those seen before are kept, new ones computed (about the
    // cost of one search each), the others dropped.
    void update(const std::vector<AppResult>& results);

    // The text's signature; none for plain ASCII and for texts not in the last update.
    [[nodiscard]] const WeightSignature* find(std::string_view text) const;

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    WeightSignatures m_weights;
    std::unordered_map<std::string, WeightSignature, Hash, std::equal_to<>> m_signatures;
};
