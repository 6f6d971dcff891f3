/*
 * Opens files and folders as owned descriptors, either by whole path or below a folder already
 * open. openBeneath first splits and checks the whole relative path, then opens each component
 * relative to the one before, so nothing is opened when a ".." appears anywhere. The error
 * argument is 0 after a success.
 */
#include "inventory/file_descriptor.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

int flagsFor(FileDescriptor::Kind kind)
{
    return kind == FileDescriptor::Kind::folder ? kReadFlags | O_DIRECTORY : kReadFlags;
}

} // namespace

void FileDescriptor::reset()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        // Cleared so that a second reset or the destructor cannot close a number the system has
        // since given to another file.
        m_fd = -1;
    }
}

FileDescriptor FileDescriptor::openPath(const char* path, Kind kind, int& error)
{
    const int fd = ::open(path, flagsFor(kind));
    error = fd < 0 ? errno : 0;
    return FileDescriptor(fd);
}

FileDescriptor FileDescriptor::openBeneath(int folderFd, std::string_view relative, Kind kind, int& error,
                                           LastLink lastLink)
{
    // The components that name something; a ".." could climb out of the folder, so it is refused outright.
    std::vector<std::string_view> names;
    for (std::size_t start = 0; start <= relative.size();) {
        const std::size_t slash = std::min(relative.find('/', start), relative.size());
        const std::string_view name = relative.substr(start, slash - start);
        if (name == "..") {
            error = ELOOP;
            return {};
        }
        // Dropping empty names turns /a//b/ into a and b; a leading slash passed on to openat
        // would make it ignore folderFd.
        if (!name.empty() && name != ".") {
            names.push_back(name);
        }
        start = slash + 1;
    }
    if (names.empty()) {
        const int fd = ::openat(folderFd, ".", flagsFor(kind));
        error = fd < 0 ? errno : 0;
        return FileDescriptor(fd);
    }
    FileDescriptor current;
    std::string component; // NUL-terminated copy for the system call
    for (std::size_t i = 0; i < names.size(); ++i) {
        const bool last = i + 1 == names.size();
        component.assign(names[i]);
        const bool follow = last && lastLink == LastLink::follow;
        const int fd = ::openat(current.valid() ? current.get() : folderFd, component.c_str(),
                                (last ? flagsFor(kind) : kReadFlags | O_DIRECTORY) | (follow ? 0 : O_NOFOLLOW));
        if (fd < 0) {
            // Saved before current is destroyed on return, since its close may change errno.
            error = errno;
            return {};
        }
        // The assignment closes the parent only now, after the child is open, so at most two
        // descriptors are held at a time.
        current = FileDescriptor(fd);
    }
    error = 0;
    return current;
}
