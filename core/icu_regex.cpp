/*
 * Compiles an ICU pattern once and runs each search on a matcher with its own state, either one
 * the caller holds or a temporary made for the call. A pattern that fails to compile stays null,
 * and searches with it report no match.
 */
#include "core/icu_regex.h"

#include <unicode/utext.h>

namespace {

std::unique_ptr<icu::RegexMatcher> newMatcher(const icu::RegexPattern& pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::RegexMatcher> matcher(pattern.matcher(status));
    if (U_FAILURE(status)) {
        return nullptr;
    }
    return matcher;
}

} // namespace

IcuRegex::IcuRegex(const icu::UnicodeString& pattern, Options options)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError where{};
    m_pattern.reset(icu::RegexPattern::compile(pattern, std::uint32_t(options), where, status));
    if (U_FAILURE(status)) {
        // ok() looks only at this pointer, so a failed compile must leave it null.
        m_pattern.reset();
        m_errorText = std::string(u_errorName(status)) + " at offset " + std::to_string(where.offset);
    }
}

// The ICU matcher refers to the compiled pattern, so `regex` must outlive this object.
IcuRegex::Matcher::Matcher(const IcuRegex& regex) : m_matcher(regex.m_pattern ? newMatcher(*regex.m_pattern) : nullptr)
{
}

bool IcuRegex::Matcher::found(const icu::UnicodeString& text)
{
    if (!m_matcher) {
        return false;
    }
    // The matcher refers to `text` without copying it, so each search resets it first and never
    // reads an earlier call's text.
    m_matcher->reset(text);
    UErrorCode status = U_ZERO_ERROR;
    return m_matcher->find(0, status) && U_SUCCESS(status);
}

bool IcuRegex::partialMatch(const icu::UnicodeString& text) const
{
    return Matcher(*this).found(text);
}

bool IcuRegex::partialMatchUtf8(std::string_view text) const
{
    if (!m_pattern) {
        return false;
    }
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, decltype(&utext_close)> utf8(
        utext_openUTF8(nullptr, text.data(), std::int64_t(text.size()), &status), utext_close);
    // Given a failed status, ICU makes no matcher, so the check below covers both calls.
    const std::unique_ptr<icu::RegexMatcher> matcher(m_pattern->matcher(status));
    if (U_FAILURE(status) || !matcher) {
        return false;
    }
    matcher->reset(utf8.get());
    return matcher->find(0, status) && U_SUCCESS(status);
}

std::vector<IcuRegex::Range> IcuRegex::Matcher::findAll(const icu::UnicodeString& text)
{
    std::vector<Range> ranges;
    if (!m_matcher) {
        return ranges;
    }
    m_matcher->reset(text);
    UErrorCode status = U_ZERO_ERROR;
    // An empty match counts too, and ICU then moves on: "x*" in "ab" gives {0,0}, {1,1}, {2,2}.
    while (m_matcher->find() && U_SUCCESS(status)) {
        ranges.push_back({m_matcher->start(status), m_matcher->end(status)});
    }
    return ranges;
}

std::vector<IcuRegex::Range> IcuRegex::findAll(const icu::UnicodeString& text) const
{
    return Matcher(*this).findAll(text);
}

icu::UnicodeString IcuRegex::replaceAll(const icu::UnicodeString& text, const icu::UnicodeString& replacement) const
{
    icu::UnicodeString result;
    std::int32_t copied = 0;
    // Replacing "[0-9]+" with "#" in "a1b22": ranges {1,2} and {3,5} give "a#", then "b#", and an
    // empty tail.
    for (const Range& range : findAll(text)) {
        result.append(text, copied, range.start - copied).append(replacement);
        copied = range.end;
    }
    return result.append(text, copied, text.length() - copied);
}

icu::UnicodeString IcuRegex::quoteMeta(const icu::UnicodeString& literal)
{
    static const icu::UnicodeString kSpecial(u"\\*?+[](){}^$|./#-&~");
    icu::UnicodeString quoted;
    // Going by UTF-16 unit cannot split a surrogate pair, as the special characters are all ASCII.
    for (std::int32_t i = 0; i < literal.length(); ++i) {
        const char16_t c = literal.charAt(i);
        if (kSpecial.indexOf(c) >= 0) {
            quoted.append(u'\\');
        }
        quoted.append(c);
    }
    return quoted;
}
