#include "inventory/bounded_file.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BoundedFile {

std::optional<std::string> read(const std::string& path, std::size_t limit)
{
    // O_NONBLOCK keeps open() from waiting on a FIFO without a writer or on a device.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    const auto expected = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    std::string bytes(std::min(limit, expected > 0 ? expected : std::size_t{4096}), '\0');
    std::size_t filled = 0;
    bool failed = false;
    while (filled < limit) {
        if (filled == bytes.size()) {
            bytes.resize(std::min(limit, bytes.size() * 2));  // the file grew, or reported no size
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got > 0) {
            filled += std::size_t(got);
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            failed = got < 0;
            break;
        }
    }
    ::close(fd);
    if (failed && filled == 0) {
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

} // namespace BoundedFile
