/*
 * Finds the line width for a stream by trying the sources in turn, each one only when those before
 * it gave nothing usable.
 */
#include "cli/terminal_width.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

#include <sys/ioctl.h>
#include <unistd.h>

namespace TerminalWidth {

std::optional<std::size_t> of(int fd)
{
    if (::isatty(fd) == 0) {
        return std::nullopt;
    }
    if (const char* given = std::getenv("COLUMNS"); given != nullptr) {
        const std::string_view text = given;
        std::size_t columns = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
        // With "120x" the number parses but `end` stops at the x, so the value is passed over, as
        // are 0 and an overflow.
        if (error == std::errc() && end == text.data() + text.size() && columns > 0) {
            return columns;
        }
    }
    winsize size{};
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

} // namespace TerminalWidth
