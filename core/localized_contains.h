// Locale-aware, case-insensitive containment of one text in another, the comparison a user expects from a
// search field: letters match regardless of case, accents still count, canonically equivalent spellings
// (precomposed or combining) are equal. Any thread.
#pragma once

#include <string_view>

#include <unicode/locid.h>

// True when `needle` (UTF-8, not empty) occurs in `text` (UTF-8) under the rules of `locale`.
bool localizedCaseInsensitiveContains(std::string_view text, std::string_view needle,
                                      const icu::Locale& locale = icu::Locale::getDefault());
