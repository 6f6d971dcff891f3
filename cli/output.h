// Where a command's result goes: stdout, or a file replaced atomically. Written as it is produced, so a report
// of any size is never held whole; on a terminal its control characters but line breaks and tabs are
// neutralised, while files and pipes get the exact bytes. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/exit_status.h"
#include "core/atomic_file.h"

class OutputStream {
public:
    // To `file` (replaced atomically once finished), or to stdout.
    explicit OutputStream(const std::optional<std::string>& file);
    OutputStream(const OutputStream&) = delete; // owns its buffer and the temporary file
    OutputStream& operator=(const OutputStream&) = delete;

    void write(std::string_view bytes);
    // Flushes and, for a file, puts it in place. A closed pipe on stdout ends quietly with Ok; any other
    // failure prints one line on stderr and gives Io.
    ExitStatus finish();

private:
    void flush();
    void emit(std::string_view bytes);

    std::optional<AtomicFileWriter> m_file;
    std::optional<std::string> m_fileName;
    std::optional<std::string> m_openError;
    std::string m_buffer;
    bool m_terminal = false;
    int m_stdoutError = 0;
    bool m_pipeClosed = false;
};

namespace Output {

// Writes `text` to stdout, or atomically to `file`; see OutputStream::finish.
ExitStatus deliver(std::string_view text, const std::optional<std::string>& file);

// One line on stderr; on a terminal its control characters are neutralised (see TerminalText::neutralized).
void notice(std::string_view line);

// "kelvara-cli: <message>" on stderr as a notice, and the status to return.
ExitStatus fail(ExitStatus status, std::string_view message);

} // namespace Output
