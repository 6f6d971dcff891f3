#include "cli/progress_line.h"

#include <cstdio>

#include <sys/ioctl.h>
#include <unistd.h>

#include "cli/terminal_text.h"

namespace {

std::size_t terminalWidth()
{
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

std::string describe(const ScanProgress& s)
{
    return std::to_string(s.visitedItems) + " Objekte · " + std::to_string(s.completedApps) + " Einträge · " +
           std::to_string(s.checkedFiles) + " Dateien – " + (s.appName == kSearchingAppName ? s.path : s.appName);
}

} // namespace

ProgressLine::ProgressLine(bool enabled) : m_enabled(enabled)
{
    if (!m_enabled) {
        return;
    }
    m_printer = std::thread([this] {
        using namespace std::chrono_literals;
        while (!m_done) {
            if (const auto text = m_mailbox.takeWaiting(100ms)) {
                draw(*text);
                std::this_thread::sleep_for(100ms);
            }
        }
    });
}

ProgressLine::~ProgressLine()
{
    if (!m_enabled) {
        return;
    }
    m_done = true;
    m_printer.join();
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
}

ProgressObserver ProgressLine::observer()
{
    if (!m_enabled) {
        return {};
    }
    return [this](const ScanProgress& snapshot) { m_mailbox.put(describe(snapshot)); };
}

void ProgressLine::show(const std::string& text)
{
    if (m_enabled) {
        m_mailbox.put(text);
    }
}

void ProgressLine::draw(const std::string& text)
{
    std::fprintf(stderr, "\r\033[K%s", TerminalText::fitted(text, terminalWidth() - 1).c_str());
    std::fflush(stderr);
}
