// `InPlaceRewriter`: shortens a UTF-16 text in its own buffer while a scan walks it left to right. One thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <unicode/unistr.h>

// Replaced ranges arrive in order, never overlap, and each replacement is no longer than its range, so the
// write cursor never passes the end of the last replaced range: everything from there on is still the
// original text, which the scan keeps reading through `original()` while the part before it is rewritten.
class InPlaceRewriter {
public:
    explicit InPlaceRewriter(std::u16string& text);
    InPlaceRewriter(const InPlaceRewriter&) = delete; // two cursors over one buffer would overwrite each other
    InPlaceRewriter& operator=(const InPlaceRewriter&) = delete;

    // A read-only alias of the buffer, at its original length, until `finish()`. Only what lies at or after
    // the end of the last replaced range still reads as the original text.
    [[nodiscard]] const icu::UnicodeString& original() const { return m_original; }

    // [start, end) becomes `replacement`; `start` is at or after the previous range's end and
    // `replacement` is at most `end - start` long.
    void replace(std::int32_t start, std::int32_t end, std::u16string_view replacement);
    // Moves the rest behind the last replacement and cuts the text to its new length.
    void finish();

private:
    // Moves the unreplaced text before `end` down to the write cursor.
    void keepUntil(std::int32_t end);

    std::u16string& m_text;
    const icu::UnicodeString m_original;
    std::int32_t m_written = 0;
    std::int32_t m_copied = 0;
};
