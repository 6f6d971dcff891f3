// Runs a program on a pseudo-terminal of a chosen width, as a person at a terminal runs it: stdin, stdout and
// stderr are the terminal, and a Ctrl-C typed reaches the program through the terminal's line discipline.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "tests/support/child_process.h"

class TerminalProcess {
public:
    TerminalProcess(const std::vector<std::string>& arguments, unsigned short columns);
    ~TerminalProcess();                               // kills a program that is still running
    TerminalProcess(const TerminalProcess&) = delete; // owns the process and the terminal
    TerminalProcess& operator=(const TerminalProcess&) = delete;

    // Collects what the terminal shows until it contains `text`; false when the time ran out or it ended.
    bool waitFor(const std::string& text, std::chrono::seconds timeout);
    // Keys typed at the terminal ("\x03" is Ctrl-C).
    void type(std::string_view keys) const;
    [[nodiscard]] pid_t pid() const { return m_pid; }
    // Reads everything and waits for the end (killed after `timeout`). `out` is all the terminal received,
    // its line ends as the terminal gets them ("\r\n"); `err` stays empty.
    ProcessResult finish(std::chrono::seconds timeout = std::chrono::seconds(120));

private:
    void pump(int timeoutMs);

    pid_t m_pid = -1;
    int m_terminal = -1;
    ProcessResult m_result;
};

// Runs to completion on a terminal `columns` wide.
ProcessResult runOnTerminal(const std::vector<std::string>& arguments, unsigned short columns);
