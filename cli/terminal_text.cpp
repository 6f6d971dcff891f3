#include "cli/terminal_text.h"

#include <algorithm>

namespace TerminalText {
namespace {

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::size_t columns(std::string_view text)
{
    return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return !continuationByte(c); }));
}

std::string fitted(std::string_view text, std::size_t width)
{
    const bool cut = columns(text) > width;
    const std::size_t kept = cut && width > 0 ? width - 1 : width;
    std::string out;
    std::size_t characters = 0;
    for (const char c : text) {
        if (!continuationByte(c) && ++characters > kept) {
            break;
        }
        out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    }
    if (cut && width > 0) {
        out += "…";
    }
    return out;
}

} // namespace TerminalText
