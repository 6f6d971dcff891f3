/*
 * Collects output in a buffer and sends it to a file or standard output, and prints the one-line
 * messages on stderr. Errors while writing are remembered, not reported at once; finish() flushes,
 * reports them and gives the status, so it has to be the last call. deliver() wraps that sequence
 * for a single text.
 */
#include "cli/output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "cli/terminal_text.h"
#include "core/system_error_text.h"

namespace {

constexpr std::size_t kBufferSize = 64 * 1024;

} // namespace

OutputStream::OutputStream(const std::optional<std::string>& file) : m_fileName(file)
{
    m_buffer.reserve(kBufferSize);
    if (file) {
        m_file.emplace(*file);
        m_openError = m_file->open();
    } else {
        // With the signal ignored, a reader that has gone away shows up as EPIPE from write()
        // instead of killing the process.
        std::signal(SIGPIPE, SIG_IGN);
        m_terminal = ::isatty(STDOUT_FILENO) != 0;
    }
}

void OutputStream::write(std::string_view bytes)
{
    // Flushing first keeps the order. With 60000 bytes waiting, another 10000 would pass 65536, so
    // the old ones go out and the new ones are buffered; a text of 65536 or more then skips the
    // buffer.
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        flush();
    }
    if (bytes.size() >= kBufferSize) {
        emit(bytes);
        return;
    }
    m_buffer.append(bytes);
}

void OutputStream::flush()
{
    emit(m_buffer);
    m_buffer.clear();
}

void OutputStream::emit(std::string_view pending)
{
    if (m_file) {
        if (!m_openError) {
            m_file->append(pending);
        }
    } else {
        // A report read on a terminal must not drive it with what names and pages hold; writers hand over whole
        // texts, so no character is split between two calls.
        const std::string shown = m_terminal ? TerminalText::neutralized(pending, TerminalText::Layout::lines) : "";
        // The view now points into shown, which lives until the end of this block.
        if (m_terminal) {
            pending = shown;
        }
        // write() may take only part of the bytes, so the loop goes on with the rest. After an
        // error or a closed pipe, later calls write nothing.
        while (!pending.empty() && m_stdoutError == 0 && !m_pipeClosed) {
            const ssize_t got = ::write(STDOUT_FILENO, pending.data(), pending.size());
            if (got > 0) {
                pending.remove_prefix(std::size_t(got));
            } else if (got < 0 && errno == EINTR) {
                continue;
            } else if (got < 0 && errno == EPIPE) {
                m_pipeClosed = true;
            } else {
                // A write that takes nothing without an error is treated as EIO, or the loop could
                // run forever.
                m_stdoutError = got < 0 ? errno : EIO;
            }
        }
    }
}

ExitStatus OutputStream::finish()
{
    flush();
    if (m_file) {
        const auto error = m_openError ? m_openError : m_file->commit();
        if (error) {
            return Output::fail(ExitStatus::Io, "cannot write " + *m_fileName + ": " + *error);
        }
        return ExitStatus::Ok;
    }
    if (m_stdoutError != 0) {
        return Output::fail(ExitStatus::Io,
                            "cannot write to standard output: " +
                                SystemErrorText::describe(m_stdoutError, SystemErrorText::Access::write));
    }
    // A closed pipe also ends here: a reader such as head that stops early is no failure.
    return ExitStatus::Ok;
}

namespace Output {

void notice(std::string_view line)
{
    // Names and texts from outside may hold escape sequences; a terminal must not obey them, while a log file
    // keeps the exact bytes.
    static const bool terminal = ::isatty(STDERR_FILENO) != 0;
    const std::string shown = terminal ? TerminalText::neutralized(line) : std::string(line);
    std::fwrite(shown.data(), 1, shown.size(), stderr);
    std::fputc('\n', stderr);
}

ExitStatus fail(ExitStatus status, std::string_view message)
{
    // The prefix is joined before notice(), so the message goes out as one line and is neutralised
    // as a whole on a terminal.
    notice("kelvara-cli: " + std::string(message));
    return status;
}

ExitStatus deliver(std::string_view text, const std::optional<std::string>& file)
{
    OutputStream out(file);
    out.write(text);
    return out.finish();
}

} // namespace Output
