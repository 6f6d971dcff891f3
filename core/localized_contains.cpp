#include "core/localized_contains.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include <unicode/coleitr.h>
#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>
#include <unicode/uniset.h>
#include <unicode/usetiter.h>

namespace {

// Secondary strength: case differences are tertiary and ignored, accent differences still count.
std::unique_ptr<icu::RuleBasedCollator> searchCollator(const icu::Locale& locale)
{
    // A process started with the C locale gets en_US_POSIX, whose collation ranks capitals as letters of their
    // own; for a case-insensitive test the root rules stand in for it.
    const bool posix = std::string_view(locale.getVariant()) == "POSIX";
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(posix ? icu::Locale::getRoot() : locale, status));
    auto* rules = dynamic_cast<icu::RuleBasedCollator*>(collator.get());
    if (U_FAILURE(status) || rules == nullptr) {
        return nullptr;
    }
    collator.release();
    rules->setStrength(icu::Collator::SECONDARY);
    return std::unique_ptr<icu::RuleBasedCollator>(rules);
}

icu::UnicodeString utf16(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), std::int32_t(text.size())));
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// A search over a whole inventory reads every name and path on each keystroke, so the plain-ASCII path reads
// them eight bytes at a time.
constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = 0x8080808080808080;

std::uint64_t eightBytes(const char* at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// Whether lower-case, printable-ASCII `needle` occurs in printable-ASCII `text` with the letter case of the text
// ignored. Candidates are the bytes that equal the needle's first byte once bit 0x20 is set on both, which takes
// every capital to its small letter (and a few other bytes along, which the full comparison turns down).
bool containsAsciiIgnoringCase(std::string_view text, std::string_view needle)
{
    if (needle.size() > text.size()) {
        return false;
    }
    const auto matchesAt = [&](std::size_t at) {
        for (std::size_t i = 0; i < needle.size(); ++i) {
            if (lowerAscii(text[at + i]) != needle[i]) {
                return false;
            }
        }
        return true;
    };
    const auto first = std::uint8_t(needle[0] | 0x20);
    const auto candidate = [&](std::size_t at) { return std::uint8_t(text[at] | 0x20) == first && matchesAt(at); };
    const std::size_t starts = text.size() - needle.size() + 1;
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= starts; at += sizeof(std::uint64_t)) {
        const std::uint64_t differs = (eightBytes(text.data() + at) | kEachByte * 0x20) ^ (kEachByte * first);
        // Non-zero when a byte of `differs` is zero, that is, a candidate starts in these eight bytes.
        if (((differs - kEachByte) & ~differs & kHighBits) == 0) {
            continue;
        }
        for (std::size_t i = at; i < at + sizeof(std::uint64_t); ++i) {
            if (candidate(i)) {
                return true;
            }
        }
    }
    for (; at < starts; ++at) {
        if (candidate(at)) {
            return true;
        }
    }
    return false;
}

// Whether printable ASCII collates here as in the root rules, one weight per character that only the other
// letter case shares: no tailoring touches it (Turkish i, Danish aa), punctuation is not made ignorable, and
// case is not made a level of its own.
bool asciiAsInRoot(const icu::RuleBasedCollator& rules)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::UnicodeSet> tailored(rules.getTailoredSet(status));
    if (U_FAILURE(status) || !tailored) {
        return false;
    }
    // A contraction is listed as a string ("aa"), which a test of the set's code points would not see.
    for (icu::UnicodeSetIterator item(*tailored); item.nextRange();) {
        if (!item.isString()) {
            if (item.getCodepoint() <= 0x7e && item.getCodepointEnd() >= 0x20) {
                return false;
            }
            continue;
        }
        const icu::UnicodeString& text = item.getString();
        for (std::int32_t i = 0; i < text.length(); ++i) {
            if (text.charAt(i) >= 0x20 && text.charAt(i) <= 0x7e) {
                return false;
            }
        }
    }
    return rules.getAttribute(UCOL_ALTERNATE_HANDLING, status) == UCOL_NON_IGNORABLE &&
           rules.getAttribute(UCOL_CASE_LEVEL, status) == UCOL_OFF && U_SUCCESS(status);
}

// Calls `visit(primary, secondary)` for each collation element of `text` that is not ignorable at secondary
// strength, in order, while it returns true.
template <class Visit>
void forEachWeight(const icu::RuleBasedCollator& rules, const icu::UnicodeString& text, Visit visit)
{
    const std::unique_ptr<icu::CollationElementIterator> elements(rules.createCollationElementIterator(text));
    UErrorCode status = U_ZERO_ERROR;
    for (std::int32_t element = elements->next(status);
         U_SUCCESS(status) && element != icu::CollationElementIterator::NULLORDER; element = elements->next(status)) {
        const std::int32_t primary = icu::CollationElementIterator::primaryOrder(element);
        const std::int32_t secondary = icu::CollationElementIterator::secondaryOrder(element);
        if ((primary != 0 || secondary != 0) && !visit(primary, secondary)) {
            return;
        }
    }
}

// True when some collation element of `pattern` has a primary or secondary weight that no printable ASCII
// character has: such a pattern can never match inside a text of printable ASCII, whose elements all come from
// that set. Elements ignorable at secondary strength are passed over, as the search passes over them.
bool weighsOutsideAscii(const icu::RuleBasedCollator& rules, const icu::UnicodeString& pattern)
{
    std::string ascii;
    for (char c = 0x20; c <= 0x7e; ++c) {
        ascii += c;
    }
    std::set<std::int32_t> primaries;
    std::set<std::int32_t> secondaries;
    forEachWeight(rules, utf16(ascii), [&](std::int32_t primary, std::int32_t secondary) {
        primaries.insert(primary);
        secondaries.insert(secondary);
        return true;
    });
    bool outside = false;
    forEachWeight(rules, pattern, [&](std::int32_t primary, std::int32_t secondary) {
        outside = (primary != 0 && !primaries.contains(primary)) || !secondaries.contains(secondary);
        return !outside;
    });
    return outside;
}

// Each weight sets one bit: primaries and secondaries apart, so "e" and "é" differ by the accent's secondary.
void addWeight(WeightSignature& signature, std::uint32_t weight, std::uint32_t level)
{
    const std::uint32_t hash = (weight * 2654435761u) ^ (level * 0x9e3779b9u);
    const std::uint32_t bit = (hash >> 16) % 256;
    signature[bit / 64] |= std::uint64_t(1) << (bit % 64);
}

WeightSignature signatureOf(const icu::RuleBasedCollator& rules, const icu::UnicodeString& text)
{
    WeightSignature signature{};
    forEachWeight(rules, text, [&](std::int32_t primary, std::int32_t secondary) {
        addWeight(signature, std::uint32_t(primary), 1);
        addWeight(signature, std::uint32_t(secondary), 2);
        return true;
    });
    return signature;
}

bool lacksSome(const WeightSignature& text, const WeightSignature& needle)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((needle[i] & ~text[i]) != 0) {
            return true;
        }
    }
    return false;
}

} // namespace

struct WeightSignatures::Rules {
    std::unique_ptr<icu::RuleBasedCollator> collator;
};

WeightSignatures::WeightSignatures(const icu::Locale& locale) : m_rules(std::make_unique<Rules>())
{
    m_rules->collator = searchCollator(locale);
}

WeightSignatures::~WeightSignatures() = default;

WeightSignature WeightSignatures::of(std::string_view text) const
{
    return m_rules->collator ? signatureOf(*m_rules->collator, utf16(text)) : WeightSignature{};
}

// Control characters are ignorable in collation and so cannot be compared byte by byte; everything from the
// blank to the tilde has a primary weight of its own in the root rules, shared only by the other letter case.
bool printableAscii(std::string_view text)
{
    std::size_t at = 0;
    for (; at + sizeof(std::uint64_t) <= text.size(); at += sizeof(std::uint64_t)) {
        const std::uint64_t word = eightBytes(text.data() + at);
        // A byte below the blank, or above the tilde (the high bit included).
        const std::uint64_t below = (word - kEachByte * 0x20) & ~word & kHighBits;
        const std::uint64_t above = ((word + kEachByte) | word) & kHighBits;
        if ((below | above) != 0) {
            return false;
        }
    }
    return std::all_of(text.begin() + std::ptrdiff_t(at), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool localizedCaseInsensitiveContains(std::string_view text, std::string_view needle, const icu::Locale& locale)
{
    if (needle.empty() || text.empty()) {
        return false;
    }
    const auto rules = searchCollator(locale);
    if (!rules) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::StringSearch search(utf16(needle), utf16(text), rules.get(), nullptr, status);
    if (U_FAILURE(status)) {
        return false;
    }
    const std::int32_t at = search.first(status);
    return U_SUCCESS(status) && at != USEARCH_DONE;
}

struct LocalizedContains::Search {
    std::unique_ptr<icu::RuleBasedCollator> rules;
    // ICU refuses an empty text, so the search is made with the first text that is not ASCII.
    std::unique_ptr<icu::StringSearch> search;
    icu::UnicodeString pattern;
    std::string lowerNeedle;   // set only when ASCII texts may be compared without ICU
    bool neverInAscii = false; // the needle cannot match inside any text of printable ASCII
    WeightSignature needleWeights{};
    bool signaturesApply = false;
    bool empty = false;
};

LocalizedContains::LocalizedContains(std::string_view needle, const icu::Locale& locale)
    : m_search(std::make_unique<Search>())
{
    m_search->empty = needle.empty();
    m_search->rules = searchCollator(locale);
    m_search->pattern = utf16(needle);
    // Signatures only apply under the root rules as they are. With shifted punctuation (Thai) the search passes
    // over elements the iterator still reports with their weight, so a needle's blank would demand a blank in the
    // text; and a tailored contraction (Danish "aa") gives a text other elements than the search sees when it
    // starts inside the contraction, so "a" is found in "Aa" whose signature holds only the joined letter.
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::UnicodeSet> tailored(m_search->rules ? m_search->rules->getTailoredSet(status)
                                                                    : nullptr);
    if (m_search->rules && U_SUCCESS(status) && tailored && tailored->isEmpty() &&
        m_search->rules->getAttribute(UCOL_ALTERNATE_HANDLING, status) == UCOL_NON_IGNORABLE && U_SUCCESS(status)) {
        m_search->needleWeights = signatureOf(*m_search->rules, m_search->pattern);
        m_search->signaturesApply = true;
    }
    // Elsewhere every text is left to ICU.
    if (m_search->empty || !m_search->rules || !asciiAsInRoot(*m_search->rules)) {
        return;
    }
    if (printableAscii(needle)) {
        m_search->lowerNeedle.resize(needle.size());
        std::transform(needle.begin(), needle.end(), m_search->lowerNeedle.begin(), lowerAscii);
    } else {
        m_search->neverInAscii = weighsOutsideAscii(*m_search->rules, m_search->pattern);
    }
}

LocalizedContains::~LocalizedContains() = default;

bool LocalizedContains::in(std::string_view text, const WeightSignature* signature)
{
    Search& s = *m_search;
    if (s.empty || text.empty() || !s.rules) {
        return false;
    }
    if (signature != nullptr && s.signaturesApply && lacksSome(*signature, s.needleWeights)) {
        return false;
    }
    if ((!s.lowerNeedle.empty() || s.neverInAscii) && printableAscii(text)) {
        return !s.neverInAscii && containsAsciiIgnoringCase(text, s.lowerNeedle);
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString haystack = utf16(text);
    if (!s.search) {
        s.search = std::make_unique<icu::StringSearch>(s.pattern, haystack, s.rules.get(), nullptr, status);
    } else {
        s.search->setText(haystack, status);
    }
    if (U_FAILURE(status)) {
        s.search.reset();
        return false;
    }
    const std::int32_t at = s.search->first(status);
    return U_SUCCESS(status) && at != USEARCH_DONE;
}
