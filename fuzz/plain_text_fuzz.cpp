// Any text: the linear page-text chain gives exactly what the literal ICU chain gives, step by step and as a
// whole; any difference aborts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "manufacturer/markup_removal.h"
#include "manufacturer/vendor_parser.h"
#include "tests/support/plain_text_reference.h"

// The literal chain is quadratic on inputs full of openers (a second for 16 KB of "<!--"): larger inputs
// would only slow the search down.
constexpr std::size_t kLongestInput = 4096;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > kLongestInput) {
        return 0;
    }
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(html.data(), std::int32_t(size)));
    const auto steps = {MarkupRemoval::removeComments, MarkupRemoval::removeHiddenElements,
                        MarkupRemoval::breakBlockTags, MarkupRemoval::blankTags};
    int step = 0;
    for (const auto& fast : steps) {
        std::u16string rewritten(text.getBuffer(), std::size_t(text.length()));
        fast(rewritten);
        if (icu::UnicodeString(rewritten.data(), std::int32_t(rewritten.size())) !=
            PlainTextReference::markupStep(step++, text)) {
            std::abort();
        }
    }
    if (VendorParser::plainText(html) != PlainTextReference::plainText(html)) {
        std::abort();
    }
    return 0;
}
