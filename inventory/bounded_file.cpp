#include "inventory/bounded_file.h"

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "inventory/file_descriptor.h"

namespace BoundedFile {
namespace {

// The size of the regular file behind `fd`; no value for anything else.
std::optional<std::size_t> regularFileSize(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
}

ssize_t readRetrying(int fd, char* into, std::size_t size)
{
    ssize_t got = 0;
    do {
        got = ::read(fd, into, size);
    } while (got < 0 && errno == EINTR);
    return got;
}

} // namespace

std::optional<std::string> read(int fd, std::size_t limit)
{
    const auto reported = regularFileSize(fd);
    if (!reported) {
        return std::nullopt;
    }
    // Reading exactly the reported size saves the extra read that would only see the end of the file. Files
    // that report no size (some virtual file systems) are read until their end.
    const std::size_t target = *reported > 0 ? std::min(limit, *reported) : limit;
    std::string bytes(*reported > 0 ? target : std::min(limit, std::size_t{4096}), '\0');
    std::size_t filled = 0;
    bool failed = false;
    while (filled < target) {
        if (filled == bytes.size()) {
            bytes.resize(std::min(target, bytes.size() * 2));
        }
        const ssize_t got = readRetrying(fd, bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        filled += std::size_t(got);
    }
    if (failed && filled == 0) {
        return std::nullopt;
    }
    bytes.resize(filled);
    return bytes;
}

std::optional<std::string> read(const std::string& path, std::size_t limit)
{
    int error = 0;
    const FileDescriptor file = FileDescriptor::openPath(path.c_str(), FileDescriptor::Kind::file, error);
    if (!file.valid()) {
        return std::nullopt;
    }
    return read(file.get(), limit);
}

std::size_t readHead(int fd, std::span<std::uint8_t> buffer, bool knownRegular)
{
    ssize_t got = 0;
    if (knownRegular || regularFileSize(fd)) {
        got = readRetrying(fd, reinterpret_cast<char*>(buffer.data()), buffer.size());
    }
    return got > 0 ? std::size_t(got) : 0;
}

std::size_t readHead(const std::string& path, std::span<std::uint8_t> buffer, bool knownRegular)
{
    int error = 0;
    const FileDescriptor file = FileDescriptor::openPath(path.c_str(), FileDescriptor::Kind::file, error);
    return file.valid() ? readHead(file.get(), buffer, knownRegular) : 0;
}

} // namespace BoundedFile
