// Locale-aware, case-insensitive containment of one text in another, the comparison a user expects from a
// search field: letters match regardless of case, accents still count, canonically equivalent spellings
// (precomposed or combining) are equal. The free function may be called from any thread; a `LocalizedContains`
// belongs to one thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include <unicode/locid.h>

// True when `needle` (UTF-8, not empty) occurs in `text` (UTF-8) under the rules of `locale`.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view needle,
                                      const icu::Locale& locale = icu::Locale::getDefault());

// The same test for one needle against many texts, as a filter pass over a whole inventory needs it: the
// collator and the compiled pattern are made once instead of once per text, and texts of plain printable ASCII
// are decided without ICU when the locale's collation leaves ASCII as the root rules have it (where a letter
// differs from another only by case): an ASCII needle by comparing letters, a needle with a weight no ASCII
// character has ("ü", "é") by answering no. Its answers equal the free function's for every text.
// Blank to tilde only: the texts a search may decide without ICU where the locale keeps ASCII as the root rules
// have it.
bool printableAscii(std::string_view text);

// A summary of the collation weights (primary and secondary) that occur in a text: a text whose summary lacks
// one of a needle's weights cannot contain the needle. It does not depend on any needle, so a caller that
// searches the same texts for many needles computes it once per text.
using WeightSignature = std::array<std::uint64_t, 4>;

// Computes signatures under the rules `LocalizedContains` uses for the same locale. One thread at a time.
class WeightSignatures {
public:
    explicit WeightSignatures(const icu::Locale& locale = icu::Locale::getDefault());
    ~WeightSignatures();
    WeightSignatures(const WeightSignatures&) = delete; // owns a collator
    WeightSignatures& operator=(const WeightSignatures&) = delete;

    [[nodiscard]] WeightSignature of(std::string_view text) const;

private:
    struct Rules;
    std::unique_ptr<Rules> m_rules;
};

class LocalizedContains {
public:
    explicit LocalizedContains(std::string_view needle, const icu::Locale& locale = icu::Locale::getDefault());
    ~LocalizedContains();
    LocalizedContains(const LocalizedContains&) = delete; // owns ICU's search state, which is not copyable
    LocalizedContains& operator=(const LocalizedContains&) = delete;

    // Not const: the compiled search is pointed at each text in turn. With the text's signature (made by
    // `WeightSignatures` for the same locale) a text that lacks one of the needle's weights is answered at once.
    [[nodiscard]] bool in(std::string_view text, const WeightSignature* signature = nullptr);

private:
    struct Search;
    std::unique_ptr<Search> m_search;
};
