// The live progress line on stderr: the scan thread drops snapshots into a one-slot mailbox, and a printer
// thread redraws one terminal line from the newest at most ten times a second.
#pragma once

#include <atomic>
#include <thread>

#include "cli/interrupt.h"
#include "core/latest_value.h"
#include "inventory/scanner.h"

class ProgressLine {
public:
    // `interrupt` (when given) ends the line if a second Ctrl-C ends the process while it is shown.
    ProgressLine(bool enabled, InterruptWatch* interrupt);
    ~ProgressLine();                            // stops the printer and clears the line
    ProgressLine(const ProgressLine&) = delete; // owns the printer thread
    ProgressLine& operator=(const ProgressLine&) = delete;

    // The observer to give the scan; empty when the line is off.
    [[nodiscard]] ProgressObserver observer();

    // Shows a text of its own (for work after the scan) until the next snapshot.
    void show(const std::string& text);

private:
    void draw(const std::string& text);

    bool m_enabled;
    InterruptWatch* m_interrupt;
    LatestValue<std::string> m_mailbox;
    std::atomic<bool> m_done{false};
    std::thread m_printer;
};
