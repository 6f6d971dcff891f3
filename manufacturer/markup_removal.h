// The tag-removing steps of the page-text chain as linear scanners. Each function gives exactly what one
// replace-all with its ICU pattern gives (shown above it), but in time linear in the text: the patterns' lazy
// and open-ended runs up to a ">" or closing tag that never comes make ICU's backtracking quadratic on a page
// full of unclosed comments or tag openers. Any thread.
#pragma once

#include <unicode/unistr.h>

namespace MarkupRemoval {

// "(?is)<!--.*?-->" → nothing
icu::UnicodeString removeComments(const icu::UnicodeString& text);

// "(?is)<(script|style|head|nav|footer)\b[^>]*>.*?</\1\s*>" → nothing
icu::UnicodeString removeHiddenElements(const icu::UnicodeString& text);

// "(?i)</?(p|div|tr|li|h[1-6]|br|section|article)\b[^>]*>" → one line feed
icu::UnicodeString breakBlockTags(const icu::UnicodeString& text);

// "<[^>]+>" → one space
icu::UnicodeString blankTags(const icu::UnicodeString& text);

} // namespace MarkupRemoval
