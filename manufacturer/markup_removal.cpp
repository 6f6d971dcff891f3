#include "manufacturer/markup_removal.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/ustring.h>

#include "manufacturer/in_place_rewriter.h"

namespace MarkupRemoval {
namespace {

constexpr std::int32_t kNone = -1;

// The end of `literal` (lower-case ASCII, already folded) matched at `at` the way ICU matches a literal
// under the case-insensitive flag: every input code point is fully case-folded ("ſ" is "s", "ﬆ" is "st"),
// and the literal must end where the folding of a code point ends. kNone when it does not match.
std::int32_t foldedMatch(const icu::UnicodeString& text, std::int32_t at, std::u16string_view literal)
{
    std::size_t matched = 0;
    std::int32_t position = at;
    while (matched < literal.size()) {
        if (position >= text.length()) {
            return kNone;
        }
        const UChar32 c = text.char32At(position);
        position += U16_LENGTH(c);
        if (c < 0x80) {
            const auto lower = char16_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
            if (lower != literal[matched++]) {
                return kNone;
            }
            continue;
        }
        char16_t source[2];
        std::int32_t sourceLength = 0;
        U16_APPEND_UNSAFE(source, sourceLength, c);
        char16_t folded[8];
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t foldedLength = u_strFoldCase(folded, 8, source, sourceLength, U_FOLD_CASE_DEFAULT, &status);
        if (U_FAILURE(status)) {
            return kNone;
        }
        for (std::int32_t i = 0; i < foldedLength; ++i) {
            if (matched >= literal.size() || folded[i] != literal[matched++]) {
                return kNone;
            }
        }
    }
    return position;
}

// ICU's "\b" (without the Unicode word-boundary option) right after a tag name, whose last character is a
// letter or digit: a boundary unless a word character, a combining mark or a format character follows.
bool boundaryAfterName(const icu::UnicodeString& text, std::int32_t at)
{
    static const icu::UnicodeSet kWordCharacters = [] {
        UErrorCode status = U_ZERO_ERROR;
        icu::UnicodeSet set(u"[\\p{Alphabetic}\\p{M}\\p{Nd}\\p{Pc}\\u200c\\u200d]", status);
        set.freeze();
        return set;
    }();
    if (at >= text.length()) {
        return true;
    }
    const UChar32 c = text.char32At(at);
    if (u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND) || u_charType(c) == U_FORMAT_CHAR) {
        return false;
    }
    return !kWordCharacters.contains(c);
}

// The next position at or after a query position where a local pattern starts. Queries never move
// backwards, so each stretch of text is searched once and a whole pass stays linear.
template <typename Find> class ForwardSearch {
public:
    explicit ForwardSearch(Find find) : m_find(find) {}

    std::int32_t from(std::int32_t position)
    {
        const bool known =
            m_searchedFrom != kNone && m_searchedFrom <= position && (m_found == kNone || m_found >= position);
        if (!known) {
            m_searchedFrom = position;
            m_found = m_find(position);
        }
        return m_found;
    }

private:
    Find m_find;
    std::int32_t m_searchedFrom = kNone;
    std::int32_t m_found = kNone;
};

auto nextGreaterThan(const icu::UnicodeString& text)
{
    return ForwardSearch([&text](std::int32_t from) { return text.indexOf(char16_t('>'), from); });
}

constexpr std::array<std::u16string_view, 5> kHiddenElements = {u"script", u"style", u"head", u"nav", u"footer"};

} // namespace

void removeComments(std::u16string& buffer)
{
    InPlaceRewriter rewriter(buffer);
    const icu::UnicodeString& text = rewriter.original();
    for (std::int32_t position = 0;;) {
        const std::int32_t start = text.indexOf(u"<!--", 4, position);
        // Without a "-->" after this opener none follows any later opener either: the rest stays.
        const std::int32_t close = start == kNone ? kNone : text.indexOf(u"-->", 3, start + 4);
        if (close == kNone) {
            break;
        }
        rewriter.replace(start, close + 3, u"");
        position = close + 3;
    }
    rewriter.finish();
}

void removeHiddenElements(std::u16string& buffer)
{
    InPlaceRewriter rewriter(buffer);
    const icu::UnicodeString& text = rewriter.original();
    auto closingTagEnd = [&text](std::int32_t at, std::u16string_view name) {
        if (at + 1 >= text.length() || text.charAt(at) != u'<' || text.charAt(at + 1) != u'/') {
            return kNone;
        }
        std::int32_t position = foldedMatch(text, at + 2, name);
        if (position == kNone) {
            return kNone;
        }
        while (position < text.length() && u_isUWhiteSpace(text.char32At(position))) {
            position = text.moveIndex32(position, 1);
        }
        return position < text.length() && text.charAt(position) == u'>' ? position + 1 : kNone;
    };
    auto closingSearch = [&](std::u16string_view name) {
        return ForwardSearch([&text, name, closingTagEnd](std::int32_t from) {
            for (std::int32_t at = text.indexOf(u"</", 2, from); at != kNone; at = text.indexOf(u"</", 2, at + 1)) {
                if (closingTagEnd(at, name) != kNone) {
                    return at;
                }
            }
            return kNone;
        });
    };
    std::array closings = {closingSearch(kHiddenElements[0]), closingSearch(kHiddenElements[1]),
                           closingSearch(kHiddenElements[2]), closingSearch(kHiddenElements[3]),
                           closingSearch(kHiddenElements[4])};
    auto greaterThan = nextGreaterThan(text);

    for (std::int32_t start = text.indexOf(u'<'); start != kNone;) {
        std::int32_t end = kNone;
        for (std::size_t i = 0; i < kHiddenElements.size() && end == kNone; ++i) {
            const std::int32_t nameEnd = foldedMatch(text, start + 1, kHiddenElements[i]);
            if (nameEnd == kNone || !boundaryAfterName(text, nameEnd)) {
                continue;
            }
            const std::int32_t tagEnd = greaterThan.from(nameEnd);
            const std::int32_t closing = tagEnd == kNone ? kNone : closings[i].from(tagEnd + 1);
            if (closing != kNone) {
                end = closingTagEnd(closing, kHiddenElements[i]);
            }
        }
        if (end == kNone) {
            start = text.indexOf(u'<', start + 1);
            continue;
        }
        rewriter.replace(start, end, u"");
        start = text.indexOf(u'<', end);
    }
    rewriter.finish();
}

void breakBlockTags(std::u16string& buffer)
{
    InPlaceRewriter rewriter(buffer);
    const icu::UnicodeString& text = rewriter.original();
    static constexpr std::array<std::u16string_view, 8> kBlockNames = {u"p", u"div", u"tr",      u"li",
                                                                       u"h", u"br",  u"section", u"article"};
    auto greaterThan = nextGreaterThan(text);
    for (std::int32_t start = text.indexOf(u'<'); start != kNone;) {
        // "/?" is greedy, but no name begins with "/", so taking the slash is the only way to a match.
        const std::int32_t nameStart =
            start + 1 < text.length() && text.charAt(start + 1) == u'/' ? start + 2 : start + 1;
        std::int32_t tagEnd = kNone;
        for (std::u16string_view name : kBlockNames) {
            std::int32_t nameEnd = foldedMatch(text, nameStart, name);
            if (name == u"h" && nameEnd != kNone) {
                const bool level =
                    nameEnd < text.length() && text.charAt(nameEnd) >= u'1' && text.charAt(nameEnd) <= u'6';
                nameEnd = level ? nameEnd + 1 : kNone;
            }
            if (nameEnd != kNone && boundaryAfterName(text, nameEnd)) {
                tagEnd = greaterThan.from(nameEnd);
                break; // names differ in their first folded letter: no other alternative can match here
            }
        }
        if (tagEnd == kNone) {
            start = text.indexOf(u'<', start + 1);
            continue;
        }
        rewriter.replace(start, tagEnd + 1, u"\n");
        start = text.indexOf(u'<', tagEnd + 1);
    }
    rewriter.finish();
}

void blankTags(std::u16string& buffer)
{
    InPlaceRewriter rewriter(buffer);
    const icu::UnicodeString& text = rewriter.original();
    for (std::int32_t start = text.indexOf(u'<'); start != kNone;) {
        if (start + 1 < text.length() && text.charAt(start + 1) == u'>') {
            start = text.indexOf(u'<', start + 1);
            continue;
        }
        // With no ">" left, no later "<" can start a tag either.
        const std::int32_t end = text.indexOf(u'>', start + 1);
        if (end == kNone) {
            break;
        }
        rewriter.replace(start, end + 1, u" ");
        start = text.indexOf(u'<', end + 1);
    }
    rewriter.finish();
}

} // namespace MarkupRemoval
