/*
 * Starts a program with its three streams on pipes and gathers what it writes until it ends. The
 * constructor sends the input and closes stdin; afterwards pump moves output into m_result for
 * waitForError and finish, and a descriptor of -1 marks a stream that has ended. A traced child
 * stays stopped after construction until signalOnOpening resumes it, which must run on the
 * constructing thread, since ptrace only obeys the tracer. finish reaps the child and clears
 * m_pid, so the destructor kills only a child that has not been reaped.
 */
#include "tests/support/child_process.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// fork and exec under PTRACE_TRACEME: the child stops with SIGTRAP once the new program is loaded. Between
// fork and exec only async-signal-safe calls, as the test process may have threads.
pid_t startTraced(char* const* argv, const int (&in)[2], const int (&out)[2], const int (&err)[2])
{
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    // An ignored signal stays ignored across exec, so each is reset here; the calls for SIGKILL
    // and SIGSTOP fail without effect.
    for (int number = 1; number < NSIG; ++number) {
        ::signal(number, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // When tracing or exec fails, the child exits with 127 instead of stopping, which the parent's
    // WIFSTOPPED check turns into a failed start.
    if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0) {
        ::execv(argv[0], argv);
    }
    ::_exit(127);
}

} // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& input, ChildStart start)
{
    int in[2], out[2], err[2];
    // The copies made by dup2 lose O_CLOEXEC, so the new program gets streams 0 to 2 but not the
    // original pipe ends. If it inherited in[1], its stdin would never reach end of file.
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    // The child starts with default signal handling, whatever the test runner set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t all;
    sigfillset(&all);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int spawned = 0;
    if (start == ChildStart::traced) {
        m_pid = startTraced(argv.data(), in, out, err);
        int status = 0;
        spawned = m_pid > 0 && ::waitpid(m_pid, &status, 0) == m_pid && WIFSTOPPED(status) ? 0 : -1;
        // PTRACE_O_TRACESYSGOOD lets signalOnOpening tell system call stops from real signals;
        // PTRACE_O_EXITKILL kills the child if the test process dies.
        m_traced =
            spawned == 0 && ::ptrace(PTRACE_SETOPTIONS, m_pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) == 0;
    } else {
        spawned = ::posix_spawn(&m_pid, argv[0], &actions, &attributes, argv.data(), environ);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    // This holds for the whole process: with the default action, writing to a child that closed
    // its stdin would kill the test itself rather than return an error.
    std::signal(SIGPIPE, SIG_IGN);
    // A child that exits without reading its input closes the pipe; its output says what happened.
    [[maybe_unused]] const ssize_t written = ::write(in[1], input.data(), input.size());
    ::close(in[1]);
    m_out = out[0];
    m_err = err[0];
}

ChildProcess::~ChildProcess()
{
    if (m_pid > 0 && m_exitStatus < 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    for (const int fd : {m_out, m_err}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void ChildProcess::pump(int timeoutMs)
{
    // poll skips negative descriptors, so a stream already closed stays in the array without
    // effect.
    pollfd fds[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
    if (::poll(fds, 2, timeoutMs) <= 0) {
        return;
    }
    char buffer[65536];
    for (int i = 0; i < 2; ++i) {
        // A hang-up without data must be read too: read then returns 0 and the stream gets closed,
        // which ends the loop in finish.
        if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
            continue;
        }
        const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
        int& fd = i == 0 ? m_out : m_err;
        if (got > 0) {
            (i == 0 ? m_result.out : m_result.err).append(buffer, std::size_t(got));
        } else {
            ::close(fd);
            fd = -1;
        }
    }
}

bool ChildProcess::waitForError(const std::string& text, std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (m_result.err.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > end || (m_out < 0 && m_err < 0)) {
            return false;
        }
        pump(50);
    }
    return true;
}

bool ChildProcess::waitForOutput(std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int pending = 0;
        // FIONREAD reports the unread bytes and leaves them in the pipe, so the child can still
        // fill it and block.
        if (::ioctl(m_out, FIONREAD, &pending) == 0 && pending > 0) {
            return true;
        }
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

void ChildProcess::signal(int number) const
{
    ::kill(m_pid, number);
}

bool ChildProcess::signalOnOpening(std::string_view pathEnd, int number)
{
    int pending = 0; // a signal the child received while traced, handed on when it goes on
    while (m_traced) {
        int status = 0;
        if (::ptrace(PTRACE_SYSCALL, m_pid, nullptr, pending) != 0 || ::waitpid(m_pid, &status, 0) != m_pid) {
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            m_exitStatus = status;
            break;
        }
        // A system call stop arrives as SIGTRAP with bit 0x80 set, 5 | 128 = 133, and passes
        // nothing on; another stop signal is delivered at the next resume.
        pending = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        __ptrace_syscall_info call{};
        if (pending != 0 || ::ptrace(PTRACE_GET_SYSCALL_INFO, m_pid, sizeof call, &call) <= 0 ||
            call.op != PTRACE_SYSCALL_INFO_ENTRY || call.entry.nr != SYS_openat) {
            continue;
        }
        // One byte fewer is read than the array holds, so the path stays zero-terminated even when
        // the read is full.
        char path[4096] = {};
        iovec local{path, sizeof path - 1};
        iovec remote{reinterpret_cast<void*>(call.entry.args[1]), sizeof path - 1};
        const ssize_t got = ::process_vm_readv(m_pid, &local, 1, &remote, 1, 0);
        if (got > 0 && std::string_view(path).ends_with(pathEnd)) {
            ::kill(m_pid, number);
            // The first thread is still held at the entry of openat, so other threads can act on
            // the signal before the file is opened.
            waitUntilTakenUp(m_pid, number);
            m_traced = false;
            return ::ptrace(PTRACE_DETACH, m_pid, nullptr, 0) == 0;
        }
    }
    m_traced = false;
    return false;
}

void ChildProcess::closeOutput()
{
    ::close(m_out);
    m_out = -1;
}

ProcessResult ChildProcess::finish(std::chrono::seconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    // Both streams are drained before waitpid, because a child blocked on a full pipe would never
    // exit. After the timeout the loop goes on, to collect what the killed child left in the
    // pipes.
    while (m_out >= 0 || m_err >= 0) {
        if (std::chrono::steady_clock::now() > end) {
            ::kill(m_pid, SIGKILL);
        }
        pump(100);
    }
    // signalOnOpening may have reaped the child already; a second waitpid would fail.
    int status = m_exitStatus;
    if (m_exitStatus < 0) {
        ::waitpid(m_pid, &status, 0);
    }
    m_pid = -1;
    m_result.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return m_result;
}

namespace {

// Whether the signal `number` sent to `pid` still waits in its pending set, or one of its threads other than
// the first is running (taking it up).
bool signalBeingTakenUp(pid_t pid, int number)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // The mask is hexadecimal with signal n at bit n - 1: SIGTERM, 15, is bit 14, so 4000
        // means it is pending.
        if (line.starts_with("ShdPnd:") && ((std::stoull(line.substr(7), nullptr, 16) >> (number - 1)) & 1) != 0) {
            return true;
        }
    }
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code gone; // the process may have ended meanwhile
    for (const auto& task : std::filesystem::directory_iterator(tasks, gone)) {
        if (task.path().filename() == std::to_string(pid)) {
            continue;
        }
        std::ifstream stat(task.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The line reads like "42 (name) R 1"; the name may itself contain spaces and brackets, so
        // the state letter is sought after the last closing one.
        const std::size_t end = text.rfind(") ");
        if (end != std::string::npos && end + 2 < text.size() && text[end + 2] == 'R') {
            return true;
        }
    }
    return false;
}

} // namespace

void waitUntilTakenUp(pid_t pid, int number)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // A signal that all threads block stays pending, and then the deadline ends the wait.
    while (signalBeingTakenUp(pid, number) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

ProcessResult runProcess(const std::vector<std::string>& arguments, const std::string& input)
{
    ChildProcess child(arguments, input);
    return child.finish();
}
