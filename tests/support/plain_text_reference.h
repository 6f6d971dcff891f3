// The page-text chain written literally: each step one ICU replace-all with its pattern as quoted in the
// requirements. It is the yardstick the linear scanners in manufacturer/ are held against (tests, fuzzing,
// benchmarks); quadratic on adversarial pages, so never used by the product.
#pragma once

#include <string>
#include <string_view>

#include <unicode/unistr.h>

namespace PlainTextReference {

// Step 1 to 4 alone (zero-based index 0 to 3), on UTF-16 text.
icu::UnicodeString markupStep(int step, const icu::UnicodeString& text);

// All sixteen steps, UTF-8 in and out.
std::string plainText(std::string_view html);

} // namespace PlainTextReference
