// The search a filter pass reuses must answer as the per-call containment test does, for any needle and text,
// with and without the text's weight signature:
// the input is the needle, a NUL byte, then the text; both are tried in German, in English and in Danish (whose
// collation joins "aa" into one letter, so plain ASCII must not be compared byte by byte there).
#include <cstdlib>
#include <string_view>

#include "core/localized_contains.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    if (split == std::string_view::npos) {
        return 0;
    }
    const std::string_view needle = input.substr(0, split);
    const std::string_view text = input.substr(split + 1);
    for (const icu::Locale& locale : {icu::Locale::getGerman(), icu::Locale::getEnglish(), icu::Locale("da")}) {
        LocalizedContains search(needle, locale);
        const bool expected = localizedCaseInsensitiveContains(text, needle, locale);
        const WeightSignature signature = WeightSignatures(locale).of(text);
        if (search.in(text) != expected || search.in(text, &signature) != expected) {
            std::abort();
        }
    }
    return 0;
}
