/*
 * Shows changing text on one stderr line without making the scan wait for the terminal. The
 * observer formats each snapshot on the caller's thread and puts it into m_mailbox, from which the
 * printer thread takes texts to draw. When the line is off, no thread is started and the other
 * public methods do nothing.
 */
#include "cli/progress_line.h"

#include <cstdio>

#include <unistd.h>

#include "cli/terminal_text.h"
#include "cli/terminal_width.h"

namespace {

constexpr std::string_view kClearLine = "\r\033[K";

std::string describe(const ScanProgress& s)
{
    return std::to_string(s.visitedItems) + " Objekte · " + std::to_string(s.completedApps) + " Einträge · " +
           std::to_string(s.checkedFiles) + " Dateien – " + (s.appName == kSearchingAppName ? s.path : s.appName);
}

} // namespace

ProgressLine::ProgressLine(bool enabled, InterruptWatch* interrupt) : m_enabled(enabled), m_interrupt(interrupt)
{
    if (!m_enabled) {
        return;
    }
    if (m_interrupt != nullptr) {
        m_interrupt->setLastWords(std::string(kClearLine));
    }
    m_printer = std::thread([this] {
        using namespace std::chrono_literals;
        while (!m_done) {
            // The timed wait lets the loop look at m_done again when no text comes, so the
            // destructor's join can end.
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
    // Joined before the line is cleared, since a draw still under way would otherwise put the text
    // back.
    m_printer.join();
    if (m_interrupt != nullptr) {
        m_interrupt->setLastWords({});
    }
    std::fwrite(kClearLine.data(), 1, kClearLine.size(), stderr);
    std::fflush(stderr);
}

ProgressObserver ProgressLine::observer()
{
    if (!m_enabled) {
        return {};
    }
    // Captures `this`, so the observer must not be called once this object is gone.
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
    // One column stays free, so a width of 80 leaves 79 for text and the line does not wrap.
    std::fprintf(stderr, "%s%s", kClearLine.data(),
                 TerminalText::fitted(text, TerminalWidth::of(STDERR_FILENO).value_or(80) - 1).c_str());
    std::fflush(stderr);
}
