// An owned file descriptor, and the one way the scan opens anything below a folder it holds open: one path
// component at a time, never following a symbolic link and never leaving the folder, so a tree that changes
// while it is read cannot lead the scan outside its roots (only a file's own link may be followed, on request).
// Any thread.
#pragma once

#include <string_view>
#include <utility>

class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_fd = std::exchange(other.m_fd, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete; // closes what it owns
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    enum class Kind : bool { file, folder };
    // `follow`: a symbolic link in the last component is followed wherever it leads, as the system does when
    // it starts a program or reads its bundle information; the folders leading there stay link-free.
    enum class LastLink : bool { refuse, follow };

    // Opens `relative` below the folder open at `folderFd` for reading. Empty and "." components are passed
    // over; ".." and symbolic links in any component fail (ELOOP), as does anything that is not the asked-for
    // kind. Opening never waits: a FIFO or device where a file is expected opens non-blocking. On failure the
    // result is invalid and `error` holds the errno.
    static FileDescriptor openBeneath(int folderFd, std::string_view relative, Kind kind, int& error,
                                      LastLink lastLink = LastLink::refuse);

    // Opens `path` for reading, following symbolic links: for the roots the user or the locations name, whose
    // own links are meant to be followed.
    static FileDescriptor openPath(const char* path, Kind kind, int& error);

    [[nodiscard]] int get() const { return m_fd; }
    [[nodiscard]] bool valid() const { return m_fd >= 0; }
    void reset();

private:
    int m_fd = -1;
};
