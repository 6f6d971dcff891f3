#include "inventory/directory_walker.h"

#include <algorithm>
#include <cerrno>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DirectoryWalker {
namespace {

struct Entry {
    std::string name;
    FileType type;
};

struct Frame {
    std::string path;
    std::vector<Entry> entries;
    std::size_t next = 0;
};

FileType typeFromMode(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return FileType::directory;
    }
    if (S_ISREG(mode)) {
        return FileType::regular;
    }
    if (S_ISLNK(mode)) {
        return FileType::symbolicLink;
    }
    return FileType::other;
}

FileType typeFromDirent(const dirent& entry, int directoryFd)
{
    switch (entry.d_type) {
    case DT_DIR: return FileType::directory;
    case DT_REG: return FileType::regular;
    case DT_LNK: return FileType::symbolicLink;
    case DT_UNKNOWN: {
        // Some file systems do not fill in the type; then, and only then, it costs a property read.
        struct stat info {};
        if (::fstatat(directoryFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return FileType::unknown;
        }
        return typeFromMode(info.st_mode);
    }
    default: return FileType::other;
    }
}

// Hidden: a name starting with "."; where the file system keeps a hidden flag (macOS), that flag too.
bool isHidden(const dirent& entry, [[maybe_unused]] int directoryFd)
{
    if (entry.d_name[0] == '.') {
        return true;
    }
#ifdef UF_HIDDEN
    struct stat info {};
    return ::fstatat(directoryFd, entry.d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && (info.st_flags & UF_HIDDEN) != 0;
#else
    return false;
#endif
}

// Reads a folder's entries in one go and closes it again. Returns 0 or the errno of the failure; on a failure
// part-way, the entries read so far are kept.
int readFolder(const std::string& path, bool includeHidden, std::vector<Entry>& entries)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
        const int error = errno;
        ::close(fd);
        return error;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name == "." || name == ".." || (!includeHidden && isHidden(*entry, fd))) {
            continue;
        }
        entries.push_back({std::string(name), typeFromDirent(*entry, fd)});
    }
    ::closedir(dir);
    // Byte order of names: the same tree always walks the same way, whatever order the file system returns.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    return error;
}

std::string childPath(const std::string& folder, const std::string& name)
{
    std::string path = folder;
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

} // namespace

bool walk(const std::string& root, bool includeHidden, const Visitor& visit, const ErrorHandler& onError)
{
    std::vector<Frame> stack(1);
    stack.back().path = root;
    if (const int error = readFolder(root, includeHidden, stack.back().entries); error != 0) {
        if (error == ENOTDIR) {
            return true;
        }
        if (stack.back().entries.empty()) {
            return false;
        }
        if (!onError(root, error)) {
            return true;
        }
    }
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.entries.size()) {
            stack.pop_back();
            continue;
        }
        const Entry& entry = frame.entries[frame.next++];
        WalkItem item{childPath(frame.path, entry.name), entry.type};
        const WalkDecision decision = visit(item);
        if (decision == WalkDecision::Stop) {
            return true;
        }
        if (decision == WalkDecision::SkipChildren || item.type != FileType::directory) {
            continue;
        }
        Frame child;
        child.path = std::move(item.path);
        const int error = readFolder(child.path, includeHidden, child.entries);
        if (error != 0 && !onError(child.path, error)) {
            return true;
        }
        if (!child.entries.empty()) {
            stack.push_back(std::move(child)); // `frame` is not used after this point
        }
    }
    return true;
}

} // namespace DirectoryWalker
