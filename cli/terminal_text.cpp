/*
 * Makes untrusted text fit to print in a terminal cell or report. Each function first passes its
 * text through `neutralized`, so measuring and cutting work on what is really printed, not on the
 * raw bytes. `DisplayWidth` then counts columns and turns a column budget into a byte length that
 * ends between characters.
 */
#include "cli/terminal_text.h"

#include <unicode/utf8.h>

#include "core/display_width.h"

namespace TerminalText {
namespace {

constexpr std::string_view kEllipsis = "…";

bool control(UChar32 c, Layout layout)
{
    if (layout == Layout::lines && (c == '\n' || c == '\r' || c == '\t')) {
        return false;
    }
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::string neutralized(std::string_view text, Layout layout)
{
    std::string out;
    out.reserve(text.size());
    for (std::int32_t at = 0; at < std::int32_t(text.size());) {
        const std::int32_t begin = at;
        UChar32 c = 0;
        // U8_NEXT advances `at` itself, which is why the loop has no step; `begin` keeps the start
        // so that valid characters are copied byte for byte.
        U8_NEXT(text.data(), at, std::int32_t(text.size()), c);
        if (c < 0) {
            out += "\xEF\xBF\xBD";
        } else if (control(c, layout)) {
            out += ' ';
        } else {
            out.append(text.substr(std::size_t(begin), std::size_t(at - begin)));
        }
    }
    return out;
}

std::size_t columns(std::string_view text)
{
    return DisplayWidth::columns(neutralized(text));
}

std::string fitted(std::string_view text, std::size_t width)
{
    std::string shown = neutralized(text);
    if (DisplayWidth::columns(shown) <= width) {
        return shown;
    }
    if (width == 0) {
        return {};
    }
    // One column is held back for the ellipsis.
    shown.resize(DisplayWidth::leadingBytes(shown, width - 1));
    return shown + std::string(kEllipsis);
}

std::string shortenedInMiddle(std::string_view text, std::size_t width)
{
    const std::string shown = neutralized(text);
    if (DisplayWidth::columns(shown) <= width) {
        return shown;
    }
    if (width == 0) {
        return {};
    }
    // The end names the entry itself, so it keeps the larger half.
    const std::size_t head = (width - 1) / 2;
    // A wide character may leave part of the tail's budget unused, and `room` hands it to the
    // start: at width 10 the tail may take 5 columns, two wide characters fill 4, so the start
    // gets 5.
    const std::size_t tail = DisplayWidth::trailingBytes(shown, width - 1 - head);
    const std::string_view end = std::string_view(shown).substr(shown.size() - tail);
    const std::size_t room = width - 1 - DisplayWidth::columns(end);
    return shown.substr(0, DisplayWidth::leadingBytes(shown, room)) + std::string(kEllipsis) + std::string(end);
}

} // namespace TerminalText
