/*
 * Starts a program on a new pseudo-terminal and gathers its output in m_result. waitFor() and
 * finish() both read through pump(), which closes the terminal and sets m_terminal to -1 once
 * nothing more can come; that value ends their loops. Typing goes the other way through the same
 * descriptor, so it has to happen before finish().
 */
#include "tests/support/terminal_process.h"

#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

TerminalProcess::TerminalProcess(const std::vector<std::string>& arguments, unsigned short columns)
{
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    // Passed to forkpty, so the width is already in place when the program first asks for it.
    winsize size{};
    size.ws_row = 24;
    size.ws_col = columns;
    m_pid = ::forkpty(&m_terminal, nullptr, nullptr, &size);
    if (m_pid == 0) {
        // Only async-signal-safe calls before exec: the test process may have threads.
        for (int number = 1; number < NSIG; ++number) {
            ::signal(number, SIG_DFL);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    if (m_pid < 0) {
        throw std::runtime_error("cannot start " + arguments.front() + " on a terminal");
    }
}

TerminalProcess::~TerminalProcess()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_terminal >= 0) {
        ::close(m_terminal);
    }
}

void TerminalProcess::pump(int timeoutMs)
{
    pollfd fd{m_terminal, POLLIN, 0};
    // Nothing to read in time, or an interrupted poll: the callers' loops check their deadline and
    // try again.
    if (::poll(&fd, 1, timeoutMs) <= 0) {
        return;
    }
    char buffer[65536];
    const ssize_t got = ::read(m_terminal, buffer, sizeof buffer);
    if (got > 0) {
        m_result.out.append(buffer, std::size_t(got));
    } else if (got == 0 || errno != EINTR) {
        ::close(m_terminal); // EIO: the program and everything it started have closed the terminal
        m_terminal = -1;
    }
}

bool TerminalProcess::waitFor(const std::string& text, std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Searches everything received since the start, so text shown before this call counts. Being
    // tested first, it also counts when the terminal has just closed.
    while (m_result.out.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end || m_terminal < 0) {
            return false;
        }
        pump(50);
    }
    return true;
}

void TerminalProcess::type(std::string_view keys) const
{
    if (::write(m_terminal, keys.data(), keys.size()) != ssize_t(keys.size())) {
        throw std::runtime_error("cannot type into the terminal");
    }
}

ProcessResult TerminalProcess::finish(std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Output is drained before the wait, because a program blocked on a full terminal buffer would
    // never exit.
    while (m_terminal >= 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(m_pid, SIGKILL);
        }
        pump(100);
    }
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // The process is reaped, so the destructor must no longer signal this pid.
    m_pid = -1;
    // A program ended by a signal, including the kill above, gives -1.
    m_result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_result;
}

ProcessResult runOnTerminal(const std::vector<std::string>& arguments, unsigned short columns)
{
    TerminalProcess process(arguments, columns);
    return process.finish();
}
