#include "core/localized_contains.h"

#include <memory>

#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view needle, const icu::Locale& locale)
{
    if (needle.empty() || text.empty()) {
        return false;
    }
    // A process started with the C locale gets en_US_POSIX, whose collation ranks capitals as letters of their
    // own; for a case-insensitive test the root rules stand in for it.
    const bool posix = std::string_view(locale.getVariant()) == "POSIX";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(posix ? icu::Locale::getRoot() : locale, status));
    auto* rules = dynamic_cast<icu::RuleBasedCollator*>(collator.get());
    if (U_FAILURE(status) || rules == nullptr) {
        return false;
    }
    // Secondary strength: case differences are tertiary and ignored, accent differences still count.
    rules->setStrength(icu::Collator::SECONDARY);
    const auto pattern = icu::UnicodeString::fromUTF8(icu::StringPiece(needle.data(), std::int32_t(needle.size())));
    const auto haystack = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
    icu::StringSearch search(pattern, haystack, rules, nullptr, status);
    if (U_FAILURE(status)) {
        return false;
    }
    const std::int32_t at = search.first(status);
    return U_SUCCESS(status) && at != USEARCH_DONE;
}
