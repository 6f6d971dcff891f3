// Locale-aware, case-insensitive containment of one text in another, the comparison a user expects from a
// search field: letters match regardless of case, accents still count, canonically equivalent spellings
// (precomposed or combining) are equal. The free function may be called from any thread; a `LocalizedContains`
// belongs to one thread at a time.
#pragma once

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
class LocalizedContains {
public:
    explicit LocalizedContains(std::string_view needle, const icu::Locale& locale = icu::Locale::getDefault());
    ~LocalizedContains();
    LocalizedContains(const LocalizedContains&) = delete; // owns ICU's search state, which is not copyable
    LocalizedContains& operator=(const LocalizedContains&) = delete;

    // Not const: the compiled search is pointed at each text in turn.
    [[nodiscard]] bool in(std::string_view text);

private:
    struct Search;
    std::unique_ptr<Search> m_search;
};
