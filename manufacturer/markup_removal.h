// The tag-removing steps of the page-text chain as linear scanners. Each function turns `buffer` into exactly
// what one replace-all with its ICU pattern gives (shown above it), but in place and in time linear in the text:
// the patterns' lazy and open-ended runs up to a ">" or closing tag that never comes make ICU's backtracking
// quadratic on a page full of unclosed comments or tag openers. Any thread.
#pragma once

#include <string>

namespace MarkupRemoval {

// "(?is)<!--.*?-->" → nothing
void removeComments(std::u16string& buffer);

// "(?is)<(script|style|head|nav|footer)\b[^>]*>.*?</\1\s*>" → nothing
void removeHiddenElements(std::u16string& buffer);

// "(?i)</?(p|div|tr|li|h[1-6]|br|section|article)\b[^>]*>" → one line feed
void breakBlockTags(std::u16string& buffer);

// "<[^>]+>" → one space
void blankTags(std::u16string& buffer);

} // namespace MarkupRemoval
