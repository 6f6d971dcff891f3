/*
 * Fills a Listing from an open folder, by getdents64 on Linux and by readdir elsewhere; both paths
 * hand their raw entries to addEntry, so filtering and typing are the same. Names lie back to back
 * in one string and the entries refer to them by offset. Reading only appends: clearing a reused
 * listing and sorting it are left to the caller.
 */
#include "inventory/directory_listing.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <numeric>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace {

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

FileType typeFromEntry(unsigned char type, int fd, const char* name)
{
    switch (type) {
    case DT_DIR: return FileType::directory;
    case DT_REG: return FileType::regular;
    case DT_LNK: return FileType::symbolicLink;
    case DT_UNKNOWN: {
        // Some file systems do not fill in the type; then, and only then, it costs a property read.
        struct stat info {};
        // Without AT_SYMLINK_NOFOLLOW a link to a folder would be listed as a folder. If the item
        // has vanished meanwhile, it stays in the listing as unknown.
        if (::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return FileType::unknown;
        }
        return typeFromMode(info.st_mode);
    }
    default: return FileType::other;
    }
}

// Hidden: a name starting with "."; where the file system keeps a hidden flag (macOS), that flag too.
bool isHidden(const char* name, [[maybe_unused]] int fd)
{
    if (name[0] == '.') {
        return true;
    }
#ifdef UF_HIDDEN
    struct stat info {};
    return ::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && (info.st_flags & UF_HIDDEN) != 0;
#else
    return false;
#endif
}

void addEntry(Listing& out, int fd, const char* name, unsigned char type, bool includeHidden)
{
    // "." and ".." are dropped even when hidden items are wanted, but a name such as "..a" is not.
    // The hidden test comes before the type lookup, so skipped items never cost one.
    if ((name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) ||
        (!includeHidden && isHidden(name, fd))) {
        return;
    }
    out.add(name, typeFromEntry(type, fd, name));
}

} // namespace

void Listing::add(std::string_view name, FileType type)
{
    m_entries.push_back({std::uint32_t(m_names.size()), std::uint32_t(name.size()), type});
    m_names.append(name);
    m_names.push_back('\0');
}

void Listing::sort()
{
    // Only the index entries move; the names stay put, so the offsets remain valid. Bytes compare
    // as unsigned: "Z" comes before "a", and non-ASCII names follow ASCII ones.
    std::sort(m_entries.begin(), m_entries.end(), [this](const Entry& a, const Entry& b) {
        return std::string_view(m_names.data() + a.offset, a.length) <
               std::string_view(m_names.data() + b.offset, b.length);
    });
}

namespace DirectoryListing {

int readPortable(int fd, bool includeHidden, Listing& out)
{
    // readdir owns the descriptor it is given; the caller keeps its own.
    const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    // The duplicate shares its read position with `fd`, so reading through it also moves the
    // caller's descriptor.
    if (own < 0) {
        return errno;
    }
    DIR* dir = ::fdopendir(own);
    if (dir == nullptr) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(own);
        return error;
    }
    int error = 0;
    for (;;) {
        // readdir returns null both at the end and on failure; only an errno cleared beforehand
        // tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        addEntry(out, fd, entry->d_name, entry->d_type, includeHidden);
    }
    ::closedir(dir);
    return error;
}

#ifdef __linux__
int read(int fd, bool includeHidden, Listing& out)
{
    // The layout getdents64 fills in; glibc only names it under _GNU_SOURCE.
    struct Record {
        std::uint64_t inode;
        std::int64_t offset;
        unsigned short length;
        unsigned char type;
        char name[1];
    };
    // Aligned to 8 because the records in it are read in place and start with 64-bit fields.
    alignas(8) char buffer[16384];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        for (long at = 0; at < got;) {
            const auto* record = reinterpret_cast<const Record*>(buffer + at);
            // The name runs past the declared one-character array, so its address is computed from
            // the buffer: it starts 19 bytes into the record (8 + 8 + 2 + 1).
            addEntry(out, fd, buffer + at + offsetof(Record, name), record->type, includeHidden);
            // Records vary in size with their names; `length` covers the whole record, padding
            // included.
            at += record->length;
        }
    }
}
#else
int read(int fd, bool includeHidden, Listing& out)
{
    return readPortable(fd, includeHidden, out);
}
#endif

} // namespace DirectoryListing
