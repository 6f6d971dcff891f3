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
    // Regular files report their size: reading exactly that much saves the extra read that would only see the
    // end of the file. Files that report no size (some virtual file systems) are read until their end.
    const auto reported = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
    const std::size_t target = reported > 0 ? std::min(limit, reported) : limit;
    std::string bytes(reported > 0 ? target : std::min(limit, std::size_t{4096}), '\0');
    std::size_t filled = 0;
    bool failed = false;
    while (filled < target) {
        if (filled == bytes.size()) {
            bytes.resize(std::min(target, bytes.size() * 2));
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
