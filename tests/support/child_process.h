// Runs a program (kelvara-cli in the black-box tests) with pipes on all three streams, for tests that look
// at its output, its exit status and how it reacts to signals and closed pipes.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

struct ProcessResult {
    int exitStatus = -1; // -1 when it ended by a signal
    std::string out;
    std::string err;
};

// How the child starts: at once, or held under our trace right after its exec, so that a test can send a
// signal at a moment chosen by what the program does (see signalOnOpening) instead of by a guessed delay.
enum class ChildStart : std::uint8_t { running, traced };

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments, const std::string& input = {},
                          ChildStart start = ChildStart::running);
    ~ChildProcess();                            // kills a child that is still running
    ChildProcess(const ChildProcess&) = delete; // owns the process and its pipes
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Collects stderr until it contains `text`; false when the time ran out or the child ended first.
    bool waitForError(const std::string& text, std::chrono::seconds timeout);
    // Waits, without reading, until something is waiting in its stdout pipe.
    bool waitForOutput(std::chrono::seconds timeout);
    void signal(int number) const;
    // Traced start only: lets the child run until it is about to open a path ending in `pathEnd`, sends it
    // `number` there and lets it go on untraced. False when it ended first or could not be traced.
    bool signalOnOpening(std::string_view pathEnd, int number);
    // Closes our end of its stdout, as a reader that stops early does.
    void closeOutput();
    // Reads everything and waits for the end (killed after `timeout`).
    ProcessResult finish(std::chrono::seconds timeout = std::chrono::seconds(120));

private:
    void pump(int timeoutMs);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    bool m_traced = false;
    int m_exitStatus = -1; // the wait status, once the child was reaped while traced
    ProcessResult m_result;
};

// Waits, for two seconds at most, until `pid` had its chance to react to the signal `number` sent to it, so a
// test that chose the moment of a signal goes on only then.
void waitUntilTakenUp(pid_t pid, int number);

// Runs to completion.
ProcessResult runProcess(const std::vector<std::string>& arguments, const std::string& input = {});
