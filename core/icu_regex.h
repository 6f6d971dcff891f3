// An ICU regular expression, compiled once and immutable afterwards (the shape of RE2's class). Any thread:
// the compiled pattern is only read, and every search runs on a matcher of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/regex.h>
#include <unicode/unistr.h>

class IcuRegex {
public:
    enum class Options : std::uint32_t { none = 0, caseInsensitive = UREGEX_CASE_INSENSITIVE };

    // A half-open range of UTF-16 offsets.
    struct Range {
        std::int32_t start = 0;
        std::int32_t end = 0;
        bool operator==(const Range&) const = default;
    };

    // A reusable search state for one thread: cheaper than a fresh matcher per text in a loop.
    class Matcher {
    public:
        explicit Matcher(const IcuRegex& regex);
        // True when the pattern is found anywhere in `text`. `text` must outlive the call only.
        bool found(const icu::UnicodeString& text);
        // Every match in `text`, non-overlapping, left to right.
        std::vector<Range> findAll(const icu::UnicodeString& text);

    private:
        std::unique_ptr<icu::RegexMatcher> m_matcher;
    };

    explicit IcuRegex(const icu::UnicodeString& pattern, Options options = Options::none);
    IcuRegex(const IcuRegex&) = delete; // owns the compiled program; share it by reference instead
    IcuRegex& operator=(const IcuRegex&) = delete;

    [[nodiscard]] bool ok() const { return m_pattern != nullptr; }
    // Empty when ok(); otherwise the ICU error name and the offset in the pattern.
    [[nodiscard]] const std::string& errorText() const { return m_errorText; }

    // True when the pattern is found anywhere in `text`; false for a pattern that did not compile.
    [[nodiscard]] bool partialMatch(const icu::UnicodeString& text) const;
    // The same for UTF-8 `text`, searched in place: a whole page need not be copied to UTF-16 first.
    [[nodiscard]] bool partialMatchUtf8(std::string_view text) const;
    // Every match, non-overlapping, left to right.
    [[nodiscard]] std::vector<Range> findAll(const icu::UnicodeString& text) const;
    // Replaces every match with `replacement`, taken literally (no group references).
    [[nodiscard]] icu::UnicodeString replaceAll(const icu::UnicodeString& text,
                                                const icu::UnicodeString& replacement) const;

    // `literal` with a backslash before every character that is special in the pattern syntax.
    static icu::UnicodeString quoteMeta(const icu::UnicodeString& literal);

private:
    std::unique_ptr<icu::RegexPattern> m_pattern;
    std::string m_errorText;
};
