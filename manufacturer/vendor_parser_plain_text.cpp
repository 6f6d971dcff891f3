#include <array>
#include <cstdlib>
#include <string_view>
#include <utility>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include "manufacturer/in_place_rewriter.h"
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
void replaceLiterally(std::u16string& buffer, std::u16string_view find, std::u16string_view replacement)
{
    InPlaceRewriter rewriter(buffer);
    const icu::UnicodeString& text = rewriter.original();
    const icu::UnicodeString needle(false, find.data(), std::int32_t(find.size()));
    for (std::int32_t at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, at + needle.length())) {
        rewriter.replace(at, at + needle.length(), replacement);
    }
    rewriter.finish();
}

// "[^\S\n]+" → one space, without a regular expression: ICU's "\s" is the White_Space property, which holds
// for no code point outside the BMP, so judging each UTF-16 unit alone (a surrogate is never white space)
// finds exactly the pattern's runs.
void collapseBlankRuns(std::u16string& buffer)
{
    const auto blank = [](char16_t c) { return c != u'\n' && u_isUWhiteSpace(c); };
    InPlaceRewriter rewriter(buffer);
    const auto length = std::int32_t(buffer.size());
    for (std::int32_t start = 0; start < length; ++start) {
        if (!blank(buffer[std::size_t(start)])) {
            continue;
        }
        std::int32_t end = start + 1;
        while (end < length && blank(buffer[std::size_t(end)])) {
            ++end;
        }
        rewriter.replace(start, end, u" ");
        start = end;
    }
    rewriter.finish();
}

// `source` in the other encoding through one of ICU's converters, measured first so that the result is
// exactly as long as the text. Ill-formed input becomes U+FFFD, as icu::UnicodeString::fromUTF8 and
// toUTF8String have it.
template <typename Target, typename Source, typename Converter> Target converted(Source source, Converter converter)
{
    const auto convert = [&](typename Target::value_type* target, std::int32_t capacity) {
        std::int32_t length = 0;
        UErrorCode status = U_ZERO_ERROR;
        converter(target, capacity, &length, source.data(), std::int32_t(source.size()), 0xfffd, nullptr, &status);
        return length;
    };
    Target text(std::size_t(convert(nullptr, 0)), {});
    convert(text.data(), std::int32_t(text.size()));
    return text;
}

} // namespace

// Every step rewrites one UTF-16 buffer in place: besides the page and the result, the chain holds one copy
// of the text at a time.
std::string plainText(std::string_view html)
{
    std::u16string text = converted<std::u16string>(html, u_strFromUTF8WithSub);
    MarkupRemoval::removeComments(text);
    MarkupRemoval::removeHiddenElements(text);
    MarkupRemoval::breakBlockTags(text);
    MarkupRemoval::blankTags(text);
    for (const auto& [find, replacement] : kReferences) {
        replaceLiterally(text, find, replacement);
    }
    collapseBlankRuns(text);
    return converted<std::string>(std::u16string_view(text), u_strToUTF8WithSub);
}

} // namespace VendorParser
