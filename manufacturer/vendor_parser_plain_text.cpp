#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "core/icu_regex.h"
#include "manufacturer/markup_removal.h"
#include "manufacturer/vendor_parser.h"

namespace VendorParser {
namespace {

// Decoded one after another, in this order: a reference produced by "&amp;" is decoded again later.
constexpr std::array<std::pair<std::u16string_view, std::u16string_view>, 11> kReferences = {{
    {u"&nbsp;", u" "},
    {u"&#160;", u" "},
    {u"&amp;", u"&"},
    {u"&quot;", u"\""},
    {u"&#39;", u"'"},
    {u"&apos;", u"'"},
    {u"&lt;", u"<"},
    {u"&gt;", u">"},
    {u"&uuml;", u"\u00fc"},
    {u"&auml;", u"\u00e4"},
    {u"&ouml;", u"\u00f6"},
}};

// One linear pass; UnicodeString::findAndReplace moves the tail on every hit, which is quadratic on a page
// full of references.
icu::UnicodeString replacedLiterally(const icu::UnicodeString& text, std::u16string_view find,
                                     std::u16string_view replacement)
{
    const icu::UnicodeString needle(false, find.data(), std::int32_t(find.size()));
    icu::UnicodeString result;
    std::int32_t copied = 0;
    for (std::int32_t at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, copied)) {
        result.append(text, copied, at - copied).append(replacement.data(), std::int32_t(replacement.size()));
        copied = at + needle.length();
    }
    return result.append(text, copied, text.length() - copied);
}

} // namespace

std::string plainText(std::string_view html)
{
    static const IcuRegex kBlankRuns(u"[^\\S\\n]+");
    if (!kBlankRuns.ok()) {
        std::abort(); // a constant pattern: failing to compile it is a programming error
    }
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(html.data(), std::int32_t(html.size())));
    text = MarkupRemoval::removeComments(text);
    text = MarkupRemoval::removeHiddenElements(text);
    text = MarkupRemoval::breakBlockTags(text);
    text = MarkupRemoval::blankTags(text);
    for (const auto& [find, replacement] : kReferences) {
        text = replacedLiterally(text, find, replacement);
    }
    text = kBlankRuns.replaceAll(text, u" ");
    std::string result;
    return text.toUTF8String(result);
}

} // namespace VendorParser
