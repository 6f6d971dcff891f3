#include "cli/output.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "core/atomic_file.h"
#include "core/system_error_text.h"

namespace Output {

ExitStatus fail(ExitStatus status, std::string_view message)
{
    std::fprintf(stderr, "kelvara-cli: %.*s\n", int(message.size()), message.data());
    return status;
}

ExitStatus deliver(std::string_view text, const std::optional<std::string>& file)
{
    if (file) {
        if (const auto error = AtomicFile::write(*file, text)) {
            return fail(ExitStatus::Io, "cannot write " + *file + ": " + *error);
        }
        return ExitStatus::Ok;
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t got = ::write(STDOUT_FILENO, text.data() + written, text.size() - written);
        if (got > 0) {
            written += std::size_t(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && errno == EPIPE) {
            return ExitStatus::Ok;
        } else {
            return fail(ExitStatus::Io, "cannot write to standard output: " + SystemErrorText::describe(errno));
        }
    }
    return ExitStatus::Ok;
}

} // namespace Output
