// Runs a program (kelvara-cli in the black-box tests) with pipes on all three streams, for tests that look
// at its output, its exit status and how it reacts to signals and closed pipes.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

struct ProcessResult {
    int exitStatus = -1; // -1 when it ended by a signal
    std::string out;
    std::string err;
};

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments, const std::string& input = {});
    ~ChildProcess();                            // kills a child that is still running
    ChildProcess(const ChildProcess&) = delete; // owns the process and its pipes
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Collects stderr until it contains `text`; false when the time ran out or the child ended first.
    bool waitForError(const std::string& text, std::chrono::seconds timeout);
    // Waits, without reading, until something is waiting in its stdout pipe.
    bool waitForOutput(std::chrono::seconds timeout);
    void signal(int number) const;
    // Closes our end of its stdout, as a reader that stops early does.
    void closeOutput();
    // Reads everything and waits for the end (killed after `timeout`).
    ProcessResult finish(std::chrono::seconds timeout = std::chrono::seconds(120));

private:
    void pump(int timeoutMs);

    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
    ProcessResult m_result;
};

// Runs to completion.
ProcessResult runProcess(const std::vector<std::string>& arguments, const std::string& input = {});
