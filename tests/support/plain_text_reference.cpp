/*
 * Turns HTML into text through a fixed chain: four regular-expression steps strip the markup,
 * literal replacements decode a few entities, and a last pass collapses blanks. Each step works on
 * the whole output of the one before, so their order is part of the result.
 */
#include "tests/support/plain_text_reference.h"

#include <array>
#include <cstdlib>
#include <memory>
#include <utility>

#include <unicode/regex.h>

namespace PlainTextReference {
namespace {

struct Step {
    const char16_t* pattern;
    const char16_t* replacement;
};

// Whole comments and elements go first, while their tags still exist to mark the ends; the last
// pattern would otherwise leave script text behind. Block tags become line breaks before the last
// pattern turns the remaining tags into spaces.
constexpr std::array<Step, 4> kMarkupSteps = {{
    {u"(?is)<!--.*?-->", u""},
    {u"(?is)<(script|style|head|nav|footer)\\b[^>]*>.*?</\\1\\s*>", u""},
    {u"(?i)</?(p|div|tr|li|h[1-6]|br|section|article)\\b[^>]*>", u"\n"},
    {u"<[^>]+>", u" "},
}};

icu::UnicodeString replaceAll(const char16_t* pattern, const char16_t* replacement, const icu::UnicodeString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::RegexMatcher matcher(icu::UnicodeString(pattern), text, 0, status);
    icu::UnicodeString result = matcher.replaceAll(icu::UnicodeString(replacement), status);
    if (U_FAILURE(status)) {
        std::abort();
    }
    return result;
}

} // namespace

icu::UnicodeString markupStep(int step, const icu::UnicodeString& text)
{
    return replaceAll(kMarkupSteps.at(std::size_t(step)).pattern, kMarkupSteps.at(std::size_t(step)).replacement, text);
}

std::string plainText(std::string_view html)
{
    icu::UnicodeString text = icu::UnicodeString::fromUTF8(icu::StringPiece(html.data(), std::int32_t(html.size())));
    for (int step = 0; step < 4; ++step) {
        text = markupStep(step, text);
    }
    // The order shows in the output: "&amp;lt;" becomes "&lt;" and then "<", while "&amp;nbsp;"
    // ends as "&nbsp;" because that entity's turn has passed.
    const std::pair<const char16_t*, const char16_t*> literals[] = {
        {u"&nbsp;", u" "},      {u"&#160;", u" "},      {u"&amp;", u"&"},       {u"&quot;", u"\""},
        {u"&#39;", u"'"},       {u"&apos;", u"'"},      {u"&lt;", u"<"},        {u"&gt;", u">"},
        {u"&uuml;", u"\u00fc"}, {u"&auml;", u"\u00e4"}, {u"&ouml;", u"\u00f6"},
    };
    for (const auto& [find, replacement] : literals) {
        text.findAndReplace(icu::UnicodeString(find), icu::UnicodeString(replacement));
    }
    // Whitespace other than a newline shrinks to one space, so the line breaks from block tags
    // survive.
    text = replaceAll(u"[^\\S\\n]+", u" ", text);
    std::string result;
    return text.toUTF8String(result);
}

} // namespace PlainTextReference
